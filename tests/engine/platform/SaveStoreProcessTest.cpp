/*
 * Checks that the save store works across processes. Two forked children save different keys into
 * one file at once, and the parent then looks for every one of them. The other tests hold the
 * store's lock from outside to make a save time out, and plant temp files named after a running
 * and an ended process to see which of them a save removes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/SaveStore.h"
#include "support/TempDir.h"

namespace {

const eng::SaveSetting kSetting = eng::SaveSetting::Aes("two-process-pass");
// The number of failures is passed on as an exit status, which holds 0 to 255. At most 60 can
// fail, so 100 remains free to mean that the start signal was not received.
constexpr int kSavesEach = 60;

/// Saves one key per round from a forked process; exits with the number of failed saves.
[[noreturn]] void SaveFromChild(const std::filesystem::path& file, const std::string& prefix, int goFd) {
    char go = 0;
    // Blocks until the parent writes. The child leaves by _exit, which skips exit handlers and the
    // flushing of buffers copied from the parent.
    if (::read(goFd, &go, 1) != 1) ::_exit(100);
    eng::SaveStore store(file, 1000);
    int failed = 0;
    for (int i = 0; i < kSavesEach; ++i)
        if (!store.Save(prefix + std::to_string(i), i, kSetting)) ++failed;
    ::_exit(failed);
}

class SaveStoreProcessTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetConsoleEnabled(false); }
    void TearDown() override { eng::Log::SetConsoleEnabled(true); }
    std::filesystem::path file() const { return dir_.Path() / "save.store"; }
    TempDir dir_{"store2p"};
};

TEST_F(SaveStoreProcessTest, TwoProcessesSavingAtOnceLoseNoAcknowledgedSave) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    const char* prefixes[2] = {"first-", "second-"};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // SaveFromChild does not return, so a child never goes on with this loop to fork children
        // of its own.
        if (children[c] == 0) SaveFromChild(file(), prefixes[c], go[0]);
    }
    // One byte for each child, sent after both forks so that neither gets a head start.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);  // both start at once
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in process " << child;
    }
    // Opened after both children have ended, so it must find 2 × 60 = 120 keys. A save that
    // overwrote the other process's work would leave gaps.
    eng::SaveStore store(file(), 1000);
    for (const char* prefix : prefixes)
        for (int i = 0; i < kSavesEach; ++i)
            EXPECT_EQ(store.Load<int>(prefix + std::to_string(i), kSetting), i) << prefix << i;
    for (auto& e : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(SaveStoreProcessTest, ASaveWhileAnotherProcessHoldsTheStoreFailsWithOneClearError) {
    eng::SaveStore store(file(), 1000);
    ASSERT_TRUE(store.Save("AudioValue", 1, kSetting));
    auto lockPath = file();
    lockPath += ".lock";
    eng::LogCapture log;
    {
        // With no waiting time, the lock is taken at once or not at all. It is released at the end
        // of the block, which lets the last save succeed.
        eng::FileLock other(lockPath, std::chrono::milliseconds(0));  // as another process would hold it
        ASSERT_TRUE(other.Held()) << other.Error();
        store.SetLockTimeout(std::chrono::milliseconds(50));
        EXPECT_FALSE(store.Save("AudioValue", 2, kSetting));
        EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WriteFailed);
        EXPECT_NE(store.LastError().find("held by another process"), std::string::npos) << store.LastError();
        EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 1u);
        EXPECT_EQ(store.Load<int>("AudioValue", kSetting), 1);  // reading needs no turn
    }
    EXPECT_TRUE(store.Save("AudioValue", 3, kSetting));
    EXPECT_EQ(store.Load<int>("AudioValue", kSetting), 3);
}

TEST_F(SaveStoreProcessTest, OnlyTempFilesOfGoneWritersAreCleanedUp) {
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    // Reaping the child matters: until then its process id would still exist as a zombie.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

    const std::string prefix = eng::AtomicFile::TempPrefix(file());
    // The parent of the test process is alive and is not the writer of this store, so its file
    // must stay.
    const auto running = dir_.Path() / (prefix + std::to_string(::getppid()) + "-0000abcd-0");
    const auto left = dir_.Path() / (prefix + std::to_string(gone) + "-0000abcd-0");
    std::ofstream(running) << "another process is writing this";
    std::ofstream(left) << "its writer is gone";

    eng::SaveStore store(file(), 1000);
    ASSERT_TRUE(store.Save("AudioValue", 1, kSetting));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(store.Load<int>("AudioValue", kSetting), 1);
}

}  // namespace
