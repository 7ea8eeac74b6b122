#include "engine/serial/AtomicFileWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;
using engine::AtomicFileWriter;

namespace
{
class AtomicFileWriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("chalkdash-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& p_path)
    {
        std::ifstream in(p_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::uint8_t> Bytes(const std::string& p_text)
    {
        return {p_text.begin(), p_text.end()};
    }

    fs::path m_dir;
};
} // namespace

TEST_F(AtomicFileWriterTest, CreatesTheDirectoryAndReplacesWholeFilesLeavingNoTemporary)
{
    fs::path file = m_dir / "sub" / "data.dat";
    AtomicFileWriter::Write(file, Bytes("a much longer first content"));
    EXPECT_EQ(Read(file), "a much longer first content");
    AtomicFileWriter::Write(file, Bytes("short"));
    EXPECT_EQ(Read(file), "short"); // no stale tail of the longer file
    EXPECT_FALSE(fs::exists(AtomicFileWriter::TemporaryPath(file)));
}

TEST_F(AtomicFileWriterTest, AFailedWriteLeavesTheOldFileAndWhatSitsAtTheTemporaryName)
{
    fs::path file = m_dir / "data.dat";
    AtomicFileWriter::Write(file, Bytes("old"));
    // Something that cannot be opened as a file sits where the temporary would go.
    fs::create_directories(AtomicFileWriter::TemporaryPath(file));
    try
    {
        AtomicFileWriter::Write(file, Bytes("new"));
        ADD_FAILURE() << "the write should fail";
    }
    catch (const std::system_error& error)
    {
        EXPECT_NE(std::string(error.what()).find(AtomicFileWriter::TemporaryPath(file).string()),
                  std::string::npos);
    }
    EXPECT_EQ(Read(file), "old");
    EXPECT_TRUE(fs::is_directory(AtomicFileWriter::TemporaryPath(file)));
}

TEST_F(AtomicFileWriterTest, AStaleTemporaryFromACrashIsOverwritten)
{
    fs::path file = m_dir / "data.dat";
    fs::create_directories(m_dir);
    std::ofstream(AtomicFileWriter::TemporaryPath(file))
        << "half-written garbage from a crash, longer than new";
    AtomicFileWriter::Write(file, Bytes("new"));
    EXPECT_EQ(Read(file), "new");
    EXPECT_FALSE(fs::exists(AtomicFileWriter::TemporaryPath(file)));
}
