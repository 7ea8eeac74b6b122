#pragma once
// A step of a play-through: one that fails ends the play, since what follows would only fail
// for the same reason.
#define STEP(p_step)                                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        p_step;                                                                                              \
        if (HasFatalFailure())                                                                               \
            return;                                                                                          \
    } while (false)
