// Output-file layer: the current file with its reports, and safe writing through a temporary
// file with backups.
#include "resource/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/recording_host.h"
#include "common/temp_dir.h"

namespace {

// Runs the output-file layer on real files in a temporary folder and reads back contents,
// permissions, inodes and the alerts logged by the recording host. The normal path is save():
// out_begin_safe makes a file current, the text goes to io_file(), and out_end_safe puts it in the
// target's place. Other tests call these steps themselves to stop or fail between them. The
// current file, its path and the temporary-file switch are global, so the set-up and tear-down put
// them into a known state around each test.
class OutfileTest : public TempDirTest {
 protected:
  // As a member it is installed before SetUp and goes after TearDown, so an alert from the closing
  // there is still caught.
  RecordingHost host;
  int saved_switch = 1;

  void SetUp() override {
    TempDirTest::SetUp();
    saved_switch = out_set_temp_switch(1);
  }
  void TearDown() override {
    // Some tests stop with a file still open; it is closed before the base class clears up the
    // folder.
    io_close(1);
    out_set_temp_switch(saved_switch);
    TempDirTest::TearDown();
  }
  // Writes content through the safe-write pair.
  int save(const std::string &name, const char *ext, int backup, const std::string &content) {
    // If the start fails there is no current file to write to, so nothing is written and
    // out_end_safe is not called.
    if (!out_begin_safe(at(name).c_str(), ext, backup)) return 0;
    // io_file() has to be asked after out_begin_safe, as that call sets the current file.
    fwrite(content.data(), 1, content.size(), io_file());
    return out_end_safe();
  }
};

}  // namespace

TEST_F(OutfileTest, OpenReportsWhatCannotBeCreated) {
  EXPECT_EQ(io_open(at("no/such/folder/x.h").c_str(), "w"), 0);
  EXPECT_EQ(host.calls_of("host_alert_cant_create"),
            std::vector<std::string>{"host_alert_cant_create(" + at("no/such/folder/x.h") + ")"});
  EXPECT_EQ(io_file(), nullptr);

  host.clear();
  // The quiet variant leaves it to the caller to report the failure, so the log must stay empty.
  EXPECT_EQ(io_open_quiet(at("missing").c_str(), "rb"), 0);
  EXPECT_TRUE(host.calls().empty()) << host.log();
}

TEST_F(OutfileTest, CloseOfAWriteErrorIsReportedForThePathOpened) {
  // /dev/full takes the open but fails every write: a full disk.
  ASSERT_EQ(io_open("/dev/full", "w"), 1);
  EXPECT_STREQ(io_path(), "/dev/full") << "io_open sets the current path";
  // The few bytes stay in the stream's buffer, so the failure comes up only when io_close flushes
  // them.
  fputs("text output", io_file());
  EXPECT_EQ(io_close(1), 0);
  EXPECT_EQ(host.calls_of("host_alert_write_error"), std::vector<std::string>{"host_alert_write_error(/dev/full)"});
  EXPECT_EQ(io_file(), nullptr);
  EXPECT_EQ(io_path(), nullptr);
}

TEST_F(OutfileTest, CloseReportsOnlyFailures) {
  ASSERT_EQ(io_open(at("a.h").c_str(), "w"), 1);
  fputs("ok", io_file());
  EXPECT_EQ(io_close(1), 1);
  EXPECT_EQ(read("a.h"), "ok");
  EXPECT_TRUE(host.calls().empty()) << host.log();

  ASSERT_EQ(io_open(at("a.h").c_str(), "w"), 1);
  // The argument is the caller's own verdict. A 0 gives the result 0 and an alert even though the
  // disk took all the data.
  EXPECT_EQ(io_close(0), 0) << "the caller's failure stays a failure";
  EXPECT_EQ(host.count("host_alert_write_error"), 1);

  host.clear();
  EXPECT_EQ(io_close(1), 1) << "no current file: the result is the caller's";
  EXPECT_EQ(io_close(0), 0);
  EXPECT_TRUE(host.calls().empty()) << host.log();
}

TEST_F(OutfileTest, QuietOpenReportsAReadErrorOnlyForAPathSet) {
  write("in", "x");
  ASSERT_EQ(io_open_quiet(at("in").c_str(), "rb"), 1);
  // The quiet open sets no path, and without a path io_close has nothing to name, so the failure
  // below stays unreported until io_set_path supplies one.
  EXPECT_EQ(io_path(), nullptr);
  EXPECT_EQ(io_close(0), 0);
  EXPECT_TRUE(host.calls().empty()) << host.log();

  ASSERT_EQ(io_open_quiet(at("in").c_str(), "rb"), 1);
  io_set_path(at("in").c_str());
  EXPECT_EQ(io_close(0), 0);
  // The file was opened for reading, so the alert is the one for read errors.
  EXPECT_EQ(host.calls_of("host_alert_read_error"),
            std::vector<std::string>{"host_alert_read_error(" + at("in") + ")"});
}

TEST_F(OutfileTest, OpeningWhileAFileIsCurrentClosesItWithItsReport) {
  ASSERT_EQ(io_open("/dev/full", "w"), 1);
  fputs("lost", io_file());
  // Opening closes the file that is current, which flushes "lost" to the full device; the alert
  // for it appears although the new open succeeds.
  ASSERT_EQ(io_open(at("b.h").c_str(), "w"), 1);
  EXPECT_EQ(host.count("host_alert_write_error"), 1) << host.log();
  EXPECT_STREQ(io_path(), at("b.h").c_str());
  EXPECT_EQ(io_close(1), 1);
}

TEST_F(OutfileTest, StandardOutputIsFlushedAndStaysOpen) {
  ASSERT_EQ(io_open_stdout(), 1);
  EXPECT_EQ(io_file(), stdout);
  // Standard output is flushed rather than closed, because the test program itself goes on
  // printing to it.
  EXPECT_EQ(io_close(1), 1);
  EXPECT_EQ(io_file(), nullptr);
  EXPECT_NE(fflush(stdout), EOF) << "stdout is still open";
  EXPECT_GE(fileno(stdout), 0);
}

TEST_F(OutfileTest, SafeWriteReplacesTheOldFileAndKeepsItsPermissions) {
  write("r.rsc", "old");
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so permissions
  // that were not carried over would show.
  ASSERT_EQ(chmod(at("r.rsc").c_str(), 0640), 0);
  for (int on : {1, 0}) {
    out_set_temp_switch(on);
    std::string content = on ? "new with switch on" : "new with switch off";
    EXPECT_EQ(save("r.rsc", "dup", 0, content), 1);
    EXPECT_EQ(read("r.rsc"), content);
    EXPECT_FALSE(exists("r.$$$")) << "switch " << on;
    EXPECT_FALSE(exists("r.dup")) << "no backup asked";
    struct stat st;
    ASSERT_EQ(stat(at("r.rsc").c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "switch " << on;
  }
  EXPECT_TRUE(host.calls().empty()) << host.log();
  // A backup is asked for here, but with no old file there is nothing to keep, and that counts as
  // success.
  EXPECT_EQ(save("fresh.rsc", "dup", 1, "first"), 1) << "a new file needs no old one";
  EXPECT_EQ(read("fresh.rsc"), "first");
  EXPECT_FALSE(exists("fresh.dup"));
}

TEST_F(OutfileTest, BackupKeepsTheOldFileAndReplacesAnOlderBackup) {
  write("r.rsc", "old");
  write("r.dup", "older");
  // The first round moves "old" over "older" in r.dup and writes "one"; the second moves "one" to
  // r.dup and writes "two".
  for (int on : {1, 0}) {
    out_set_temp_switch(on);
    EXPECT_EQ(save("r.rsc", "dup", 1, on ? "one" : "two"), 1);
  }
  EXPECT_EQ(read("r.rsc"), "two");
  EXPECT_EQ(read("r.dup"), "one");
  EXPECT_TRUE(host.calls().empty()) << host.log();
}

// A save whose content equals the file on disk leaves that file as it is: no new inode, no new
// time, no temporary file left; a backup wanted still holds the content. Other content
// replaces the file.
TEST_F(OutfileTest, TheSameContentLeavesTheFileUntouched) {
  // The two values catch different things: a file replaced by a rename has a new inode, while one
  // rewritten in place keeps its inode but gets a new time.
  struct Stamp {
    ino_t inode;
    time_t mtime;
  };
  auto stamp = [&](const std::string &name) {
    struct stat st {};
    EXPECT_EQ(stat(at(name).c_str(), &st), 0) << name;
    return Stamp{st.st_ino, st.st_mtime};
  };
  // The time is compared in whole seconds, so a rewrite within the same second would go unseen;
  // dating the file far back makes it visible. This lambda returns nothing, as ASSERT_EQ requires,
  // whereas stamp returns a value and has to use EXPECT_EQ.
  auto age = [&](const std::string &name) {
    struct timespec times[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, at(name).c_str(), times, 0), 0);
  };
  write("r.rsc", "same content");
  age("r.rsc");
  const Stamp before = stamp("r.rsc");
  for (int backup : {0, 1}) {
    EXPECT_EQ(save("r.rsc", "dup", backup, "same content"), 1) << host.log();
    const Stamp after = stamp("r.rsc");
    EXPECT_EQ(after.inode, before.inode) << "backup " << backup;
    EXPECT_EQ(after.mtime, before.mtime) << "backup " << backup;
    EXPECT_EQ(read("r.rsc"), "same content");
    EXPECT_FALSE(exists("r.$$$"));
  }
  EXPECT_EQ(read("r.dup"), "same content") << "the backup holds what the file held";
  // A block given whole is compared the same way.
  const std::string block = "same content";
  ASSERT_EQ(out_begin_safe(at("r.rsc").c_str(), "dup", 0), 1);
  ASSERT_EQ(out_put_block(block.data(), block.size()), 1);
  EXPECT_EQ(out_end_safe(), 1);
  EXPECT_EQ(stamp("r.rsc").inode, before.inode);
  EXPECT_EQ(stamp("r.rsc").mtime, before.mtime);
  // One byte more, or one byte other, is a new file.
  for (const char *content : {"same content!", "same cOntent!"}) {
    // Taken anew in each round, because the save before has already replaced the file.
    const Stamp old = stamp("r.rsc");
    EXPECT_EQ(save("r.rsc", "dup", 0, content), 1);
    EXPECT_EQ(read("r.rsc"), content);
    EXPECT_NE(stamp("r.rsc").inode, old.inode) << content;
  }
  // A large file, whose new content goes to the temporary file as it comes, the same way;
  // also when it is given as one block.
  std::string large(300000, 'x');
  // Every seventh byte gets a letter that depends on its position, such as 'a' at 0 and 'h' at 7,
  // so the content is not one uniform run that would match itself when shifted.
  for (size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>('a' + i % 26);
  ASSERT_EQ(save("large.rsh", "$$$", 0, large), 1);
  age("large.rsh");
  const Stamp large_before = stamp("large.rsh");
  EXPECT_EQ(save("large.rsh", "$$$", 0, large), 1);
  ASSERT_EQ(out_begin_safe(at("large.rsh").c_str(), "$$$", 0), 1);
  ASSERT_EQ(out_put_block(large.data(), large.size()), 1);
  EXPECT_EQ(out_end_safe(), 1);
  EXPECT_EQ(stamp("large.rsh").inode, large_before.inode);
  EXPECT_EQ(stamp("large.rsh").mtime, large_before.mtime);
  EXPECT_FALSE(exists("large.$$$"));
  // One byte in the middle changes and the length stays, so the size cannot give the difference
  // away; the contents have to be compared.
  large[150000] = '!';
  ASSERT_EQ(out_begin_safe(at("large.rsh").c_str(), "$$$", 0), 1);
  ASSERT_EQ(out_put_block(large.data(), large.size()), 1);
  EXPECT_EQ(out_end_safe(), 1);
  EXPECT_EQ(read("large.rsh"), large);
  EXPECT_NE(stamp("large.rsh").inode, large_before.inode);
  EXPECT_TRUE(host.calls().empty()) << host.log();
}

TEST_F(OutfileTest, UnfinishedWriteLeavesTheOldFileAndATemporaryBeside) {
  write("r.rsc", "old");
  ASSERT_EQ(out_begin_safe(at("r.rsc").c_str(), "dup", 1), 1);
  fputs("half", io_file());
  // Pushes the half-written text out of the buffer, as could have happened before a crash.
  fflush(io_file());
  // As after a crash: the process stops here.
  EXPECT_EQ(read("r.rsc"), "old");
  EXPECT_TRUE(exists("r.$$$"));
  // During a safe write the current path is the target and not the temporary file, so alerts name
  // the file the user knows.
  EXPECT_STREQ(io_path(), at("r.rsc").c_str());
}

TEST_F(OutfileTest, WriterThatGivesUpLeavesTheOldFile) {
  write("r.rsc", "old");
  ASSERT_EQ(out_begin_safe(at("r.rsc").c_str(), "dup", 1), 1);
  fputs("short", io_file());
  // The writer closes the file itself with 0. out_end_safe must then still fail, remove the
  // temporary file and leave the old one without making a backup.
  EXPECT_EQ(io_close(0), 0);
  EXPECT_EQ(out_end_safe(), 0);
  EXPECT_EQ(read("r.rsc"), "old");
  EXPECT_FALSE(exists("r.$$$"));
  EXPECT_FALSE(exists("r.dup"));
  EXPECT_EQ(host.calls_of("host_alert_write_error"),
            std::vector<std::string>{"host_alert_write_error(" + at("r.rsc") + ")"});
}

TEST_F(OutfileTest, FailedBackupStopsTheSaveAndLeavesTheOldFile) {
  write("r.rsc", "old");
  ASSERT_EQ(mkdir(at("r.dup").c_str(), 0777), 0);  // a folder in the backup's place
  // The file inside keeps the folder from being removed as an empty one to make way for the
  // backup.
  write("r.dup/keep", "x");
  EXPECT_EQ(save("r.rsc", "dup", 1, "new"), 0);
  EXPECT_EQ(read("r.rsc"), "old");
  EXPECT_FALSE(exists("r.$$$"));
  // The alert gives source and destination: the step that failed was moving the old file to the
  // backup name, before the new content took its place.
  EXPECT_EQ(host.calls_of("host_alert_rename_error"),
            std::vector<std::string>{"host_alert_rename_error(" + at("r.rsc") + ", " + at("r.dup") + ")"});
}

TEST_F(OutfileTest, FailedFinalRenameKeepsTheOldFileAndTheNewContent) {
  ASSERT_EQ(mkdir(at("r.rsc").c_str(), 0777), 0);  // a folder with content cannot be replaced
  write("r.rsc/keep", "x");
  EXPECT_EQ(save("r.rsc", "dup", 0, "new"), 0);
  EXPECT_EQ(read("r.rsc/keep"), "x");
  // Unlike after a failed backup, the temporary file stays, since it is the one place where the
  // new content was saved.
  EXPECT_EQ(read("r.$$$"), "new");
  EXPECT_EQ(host.calls_of("host_alert_rename_error"),
            std::vector<std::string>{"host_alert_rename_error(" + at("r.$$$") + ", " + at("r.rsc") + ")"});
}

TEST_F(OutfileTest, PathsThatWouldBeCutAreRefused) {
  // The file name alone has 304 characters. Both ways of opening must refuse it with an alert,
  // which is why the count goes from 1 to 2, rather than write to a shortened name.
  std::string longer = root + "/" + std::string(300, 'x') + ".rsc";
  EXPECT_EQ(out_begin_safe(longer.c_str(), "dup", 1), 0);
  EXPECT_EQ(host.count("host_alert_cant_create"), 1) << host.log();
  EXPECT_EQ(io_open(longer.c_str(), "w"), 0);
  EXPECT_EQ(host.count("host_alert_cant_create"), 2) << host.log();
}

TEST_F(OutfileTest, BackupExtensionOfTheTargetItselfMakesNoBackup) {
  write("r.dup", "old");
  // Target and backup would be the same file here, so the save goes on without a backup and
  // without an alert.
  EXPECT_EQ(save("r.dup", "dup", 1, "new"), 1);
  EXPECT_EQ(read("r.dup"), "new");
  EXPECT_TRUE(host.calls().empty()) << host.log();
}

TEST_F(OutfileTest, TargetWithTheTemporaryExtensionIsNeverItsOwnTemporaryFile) {
  for (int on : {1, 0}) {
    SCOPED_TRACE(on ? "temporary-file switch on" : "temporary-file switch off");
    out_set_temp_switch(on);
    write("r.$$$", "old");
    // Swapping the extension for $$$ would give the target's own name, and opening that for
    // writing would empty the old file before the new one is complete.
    ASSERT_EQ(out_begin_safe(at("r.$$$").c_str(), "dup", 0), 1);
    EXPECT_EQ(read("r.$$$"), "old") << "opening the temporary file emptied the target";
    fputs("short", io_file());
    EXPECT_EQ(io_close(0), 0) << "the writer gives up";
    EXPECT_EQ(out_end_safe(), 0);
    EXPECT_EQ(read("r.$$$"), "old") << "a failed save lost the old file";
    // For such a target the extension is added instead of replaced, so this is the name to look
    // for.
    EXPECT_FALSE(exists("r.$$$.$$$"));

    EXPECT_EQ(save("r.$$$", "dup", 1, "new"), 1) << host.log();
    EXPECT_EQ(read("r.$$$"), "new");
    EXPECT_EQ(read("r.dup"), "old");
    EXPECT_FALSE(exists("r.$$$.$$$"));
    // Without this the backup check of the second round could pass on the file left by the first.
    remove(at("r.dup").c_str());
    // Drops the alert that giving up has logged, so that the next round starts with an empty log.
    host.clear();
  }
}

// A save into a folder that takes no new file is reported for the file being saved, not for
// the temporary file beside it that the program writes first.
TEST_F(OutfileTest, ASaveThatCannotStartNamesTheFileBeingSaved) {
  EXPECT_EQ(save("no/such/folder/r.rsc", "dup", 0, "new"), 0);
  // The vector holds exactly one entry, so a second alert that named the temporary file would fail
  // the comparison too.
  EXPECT_EQ(host.calls_of("host_alert_cant_create"),
            std::vector<std::string>{"host_alert_cant_create(" + at("no/such/folder/r.rsc") + ")"});
}
