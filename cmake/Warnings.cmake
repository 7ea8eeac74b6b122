# One place that sets the warnings (and sanitizers) of every target.
function(chalkdash_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  if(CHALKDASH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CHALKDASH_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(CHALKDASH_FUZZ)
    # Coverage for libFuzzer in every library, so the sanitizer build serves the tests and the
    # fuzz targets alike.
    target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link)
  endif()
endfunction()
