/*
 * Checks which paths RegularFile::Read accepts and the exact message and error code it throws for
 * the rest, using real files, a pipe, a link and Linux device and proc entries.
 */
#include "engine/serial/RegularFile.h"

#include "support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using engine::FileReadError;
using engine::RegularFile;

TEST(RegularFileTest, OnlyAPlainFileIsReadAndEveryOtherVerdictNamesThePath)
{
    testsupport::ScratchDir dir("chalkdash-regular-file");
    const fs::path plain = dir.Path() / "plain.txt";
    std::ofstream(plain) << "twelve bytes";
    const fs::path fifo = dir.Path() / "fifo";
    // The table below needs the pipe, so the test stops if it cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(plain, dir.Path() / "link");
    // The limit is inclusive: 12 bytes pass with a limit of 12, while the row with a limit of 11
    // fails with EFBIG.
    EXPECT_EQ(RegularFile::Read(plain, 12), "twelve bytes");
    EXPECT_EQ(RegularFile::Read(dir.Path() / "link", 12), "twelve bytes")
        << "links are followed unless refused";

    struct Case
    {
        fs::path path;
        std::size_t limit;
        std::string fault;
        int code;
    };
    // Linux reports /proc/self/mem as a regular file, so that row gets past the type check and
    // fails in the read itself, because address 0 is not mapped.
    const Case cases[] = {
        {fifo, 100, "not a regular file", EINVAL}, // would wait for a writer if opened blocking
        {"/dev/null", 100, "not a regular file", EINVAL},
        {dir.Path(), 100, "is a folder, not a file", EISDIR},
        {dir.Path() / "missing", 100, "no such file", ENOENT},
        {plain, 11, "larger than 11 bytes", EFBIG},
        {"/proc/self/mem", 100, "cannot be read (Input/output error)", EIO},
    };
    for (const Case& c : cases)
    {
        try
        {
            RegularFile::Read(c.path, c.limit);
            ADD_FAILURE() << c.path << " was read";
        }
        catch (const FileReadError& error)
        {
            EXPECT_EQ(std::string(error.what()), c.path.string() + ": " + c.fault);
            EXPECT_EQ(error.code().value(), c.code) << c.path;
        }
    }
    // Read followed this same link above, so the refusal comes from the Links argument and not
    // from the file behind it.
    EXPECT_THROW(RegularFile::OpenForReading(dir.Path() / "link", RegularFile::Links::Refuse), FileReadError);
}
