/*
 * Runs AtomicFileWriter::Write against the real file system, in a folder that the fixture creates
 * for the running test and deletes afterwards. The tests write through the class, then read the
 * target back with plain streams and list its folder, so a leftover temporary shows up as an extra
 * name. Beyond plain replacement they cover links at the target or at likely temporary names, a
 * write that has to fail, and several threads replacing one file at once.
 */
#include "engine/serial/AtomicFileWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using engine::AtomicFileWriter;

namespace
{
class AtomicFileWriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run in parallel processes out
        // of each other's folders.
        m_dir = fs::temp_directory_path() / ("chalkdash-atomic-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was killed may have left files under a reused process id. On a
        // missing path remove_all does nothing, so the first run passes too.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& p_path)
    {
        // Binary mode compares the bytes as stored. A file that cannot be opened reads as an empty
        // string, so a missing file fails the comparisons with non-empty text.
        std::ifstream in(p_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::uint8_t> Bytes(const std::string& p_text)
    {
        return {p_text.begin(), p_text.end()};
    }
    static std::vector<std::string> Names(const fs::path& p_dir)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(p_dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives its entries in no specified order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};
} // namespace

TEST_F(AtomicFileWriterTest, CreatesTheDirectoryAndReplacesWholeFilesLeavingNoTemporary)
{
    fs::path file = m_dir / "sub" / "data.dat";
    // SetUp makes only m_dir, so this first call has to create "sub" itself.
    AtomicFileWriter::Write(file, Bytes("a much longer first content"));
    EXPECT_EQ(Read(file), "a much longer first content");
    AtomicFileWriter::Write(file, Bytes("short"));
    EXPECT_EQ(Read(file), "short"); // no stale tail of the longer file
    EXPECT_EQ(Names(m_dir / "sub"), std::vector<std::string>{"data.dat"});
}

TEST_F(AtomicFileWriterTest, NeverWritesThroughALinkPlantedAtATemporaryName)
{
    fs::path file = m_dir / "data.dat";
    fs::path victim = m_dir / "victim";
    // The unnamed stream closes at the end of this statement, so the text is on disk before any
    // link points at it.
    std::ofstream(victim) << "not yours";
    // Opening either name in the ordinary way would follow the link and overwrite the victim.
    for (const char* planted : {"data.dat.tmp", "data.dat.tmp-000000"})
        fs::create_symlink(victim, m_dir / planted);
    AtomicFileWriter::Write(file, Bytes("new"));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Read(victim), "not yours");
    // Reading through a link would also give "new", so the type of the entry is checked
    // separately.
    EXPECT_FALSE(fs::is_symlink(file));
}

TEST_F(AtomicFileWriterTest, ASaveThatIsALinkIsWrittenThroughToItsTarget)
{
    fs::create_directories(m_dir / "synced");
    fs::path target = m_dir / "synced" / "real.dat";
    std::ofstream(target) << "old";
    // A relative link resolves from the folder that holds it, not from the working directory:
    // data.dat leads to hop, and hop to synced/real.dat, both starting in m_dir.
    fs::create_symlink(fs::path("synced") / "real.dat", m_dir / "hop");
    fs::create_symlink("hop", m_dir / "data.dat"); // a chain of two relative links
    AtomicFileWriter::Write(m_dir / "data.dat", Bytes("new"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "data.dat"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "hop"));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Names(m_dir / "synced"), std::vector<std::string>{"real.dat"});
}

TEST_F(AtomicFileWriterTest, ALinkIntoAFolderThatIsNotThereMakesNoFolderThroughIt)
{
    // A link can be created without its target, so both "elsewhere" and "deep" are absent when the
    // write starts.
    fs::create_symlink(m_dir / "elsewhere" / "deep" / "real.dat", m_dir / "data.dat");
    EXPECT_THROW(AtomicFileWriter::Write(m_dir / "data.dat", Bytes("new")), engine::AtomicWriteError);
    EXPECT_FALSE(fs::exists(m_dir / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "data.dat"));
}

TEST_F(AtomicFileWriterTest, AFailedWriteLeavesWhatWasThereAndNoTemporary)
{
    // A non-empty directory where the file should go: the final rename cannot replace it.
    fs::path file = m_dir / "data.dat";
    fs::create_directories(file / "inside");
    try
    {
        AtomicFileWriter::Write(file, Bytes("new"));
        ADD_FAILURE() << "the write should fail";
    }
    catch (const engine::AtomicWriteError& error)
    {
        // The error tells a caller whether the new content took the target's place; here the
        // directory still stands.
        EXPECT_FALSE(error.Replaced());
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(Names(m_dir), std::vector<std::string>{"data.dat"});
}

TEST_F(AtomicFileWriterTest, WritersAtTheSameTimeNeverFailEachOther)
{
    fs::path file = m_dir / "data.dat";
    constexpr int WRITERS = 4, WRITES = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < WRITERS; ++w)
        threads.emplace_back(
            [&, w]
            {
                // Writer 0 fills its content with 'a' and writer 3 with 'd', so a mix of two
                // writers shows as differing bytes. The index is captured by value because the
                // loop goes on changing it.
                std::string content(1000, static_cast<char>('a' + w));
                for (int i = 0; i < WRITES; ++i)
                {
                    // An exception leaving a thread's function would end the whole process, so
                    // failures are counted here and checked after the joins.
                    try
                    {
                        AtomicFileWriter::Write(file, Bytes(content));
                    }
                    catch (const std::exception&)
                    {
                        ++failures;
                    }
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    std::string last = Read(file);
    // This has to stop the test on a mismatch, because the next check indexes the first byte.
    ASSERT_EQ(last.size(), 1000u);
    EXPECT_EQ(last, std::string(1000, last[0])); // one writer's whole content
    EXPECT_EQ(Names(m_dir), std::vector<std::string>{"data.dat"});
}
