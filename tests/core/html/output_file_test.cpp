/*
 * Opens a page file through the save dialog and checks that an earlier file gives way to the new
 * page only on commit. The tests queue dialog answers in ScriptedPrompts, call OpenOutputFile on a
 * path in a fresh TempDir, then compare the questions asked, the bytes on disk and the directory's
 * entries. Answers have to be queued before the call, since the questions are put while it runs.
 * An opened result goes through Write and then Commit; dropping it without Commit has to leave the
 * directory as it was.
 */
#include "html/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/errors.h"
#include "support/file_helpers.h"
#include "support/platform_files.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::Entries;
using testing::ReadBytes;
using testing::ScriptedPrompts;
using testing::TempDir;
using testing::WriteBytes;

// The asserts keep a null file from being dereferenced. A failed ASSERT returns from this helper
// only, so the calling test still runs its own checks afterwards.
void WriteAndCommit(OpenResult& r, std::string_view text) {
  ASSERT_EQ(r.status, OpenResult::kOpened);
  ASSERT_NE(r.file, nullptr);
  r.file->Write(text);
  r.file->Commit();
}

TEST(OpenOutputFile, NewFileIsOpenedWithoutAQuestion) {
  TempDir dir;
  const std::string path = dir / "list.htm";
  ScriptedPrompts prompts;
  prompts.Save(path);
  OpenResult r = OpenOutputFile(prompts, path);
  // Exactly one entry: with no file at the path, the rewrite question must not follow the dialog.
  EXPECT_EQ(prompts.Asked(), std::vector<std::string>{"save: " + path});
  EXPECT_EQ(r.path, path);
  WriteAndCommit(r, "page");
  EXPECT_EQ(ReadBytes(path), "page");
  // Comparing the whole set of entries also catches a temporary file left beside the page.
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"list.htm"});
}

TEST(OpenOutputFile, CancelledDialogOpensNothing) {
  TempDir dir;
  ScriptedPrompts prompts;
  prompts.Cancel();
  OpenResult r = OpenOutputFile(prompts, dir / "list.htm");
  EXPECT_EQ(r.status, OpenResult::kCancelled);
  EXPECT_EQ(r.file, nullptr);
  EXPECT_TRUE(Entries(dir.Path()).empty());
}

TEST(OpenOutputFile, ExistingFileAnsweredNoStaysUnchangedThenYesReplacesIt) {
  TempDir dir;
  const std::string path = dir / "list.htm";
  WriteBytes(path, "earlier");
  ScriptedPrompts prompts;
  // The answer false goes to the rewrite question, which comes after the dialog has returned the
  // path.
  prompts.Save(path).Answer(false);
  OpenResult no = OpenOutputFile(prompts, path);
  EXPECT_EQ(no.status, OpenResult::kDeclined);
  EXPECT_EQ(no.file, nullptr);
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"list.htm"});

  // The same prompts object is used again, so Asked() holds both rounds at the end: two dialogs
  // and two rewrite questions, four entries.
  prompts.Save(path).Answer(true);
  OpenResult yes = OpenOutputFile(prompts, path);
  // Until the page is complete the earlier file stays readable as it was.
  ASSERT_EQ(yes.status, OpenResult::kOpened);
  EXPECT_EQ(ReadBytes(path), "earlier");
  // An empty page is still a page: committing it must replace the seven bytes of "earlier" with a
  // file of length zero.
  WriteAndCommit(yes, "");
  EXPECT_EQ(ReadBytes(path), "");
  const std::vector<std::string> expected = {"save: " + path, "confirm: Rewrite file " + path + "?",
                                             "save: " + path,
                                             "confirm: Rewrite file " + path + "?"};
  EXPECT_EQ(prompts.Asked(), expected);
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"list.htm"});
}

TEST(OpenOutputFile, NameChangedInTheDialogIsAskedAboutAndWritten) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "other");
  const std::string proposed = dir / "list.htm";
  const std::string chosen = dir / "other/mine.htm";
  // Both files exist with different contents, so a question about the wrong one or a write to it
  // would show.
  WriteBytes(proposed, "proposed");
  WriteBytes(chosen, "chosen");
  ScriptedPrompts prompts;
  prompts.Save(chosen).Answer(true);
  OpenResult r = OpenOutputFile(prompts, proposed);
  EXPECT_EQ(r.path, chosen);
  WriteAndCommit(r, "new");
  const std::vector<std::string> expected = {"save: " + proposed,
                                             "confirm: Rewrite file " + chosen + "?"};
  EXPECT_EQ(prompts.Asked(), expected);
  EXPECT_EQ(ReadBytes(chosen), "new");
  EXPECT_EQ(ReadBytes(proposed), "proposed");
}

TEST(OpenOutputFile, UncommittedPageLeavesTheEarlierFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir / "list.htm";
  WriteBytes(path, "earlier");
  ScriptedPrompts prompts;
  prompts.Save(path).Answer(true);
  {
    // The inner block ends the life of r without a Commit, so the checks below see the disk after
    // its cleanup.
    OpenResult r = OpenOutputFile(prompts, path);
    ASSERT_EQ(r.status, OpenResult::kOpened);
    r.file->Write(std::string(200000, 'x'));  // more than one buffer reaches the disk
  }
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"list.htm"});
}

TEST(OpenOutputFile, UnwritableDirectoryThrowsNamingTheFile) {
  TempDir dir;
  // A path below a regular file cannot be created, whoever runs the test.
  WriteBytes(dir / "plain", "x");
  const std::string path = dir / "plain/list.htm";
  ScriptedPrompts prompts;
  prompts.Save(path);
  // A plain try block instead of EXPECT_THROW, because the message is examined too. FAIL returns
  // from the test rather than throwing, so it can't land in the handler.
  try {
    OpenOutputFile(prompts, path);
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"plain"});
}

TEST(OpenOutputFile, ReadOnlyDirectoryThrowsAndLeavesNoTemporary) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no permission bits";
  if (testing::RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  const auto ro = dir.Path() / "ro";
  std::filesystem::create_directory(ro);
  WriteBytes((ro / "list.htm").string(), "earlier");
  // Read and execute rights let the earlier file be found, so the rewrite question is still asked;
  // without the write right no new entry can be made in the directory.
  std::filesystem::permissions(
      ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::string path = (ro / "list.htm").string();
  ScriptedPrompts prompts;
  prompts.Save(path).Answer(true);
  EXPECT_THROW(OpenOutputFile(prompts, path), IoError);
  // With write access back, the contents of the directory can be deleted again. EXPECT_THROW goes
  // on after a failure, where ASSERT_THROW would leave the test before this line.
  std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(Entries(ro), std::set<std::string>{"list.htm"});
}

TEST(OpenOutputFile, DirectoryOfTheChosenNameIsNoExistingFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "list.htm");
  ScriptedPrompts prompts;
  prompts.Save(dir / "list.htm");
  // Refused at once, before a byte is written: a folder is never replaced.
  EXPECT_THROW(OpenOutputFile(prompts, dir / "list.htm"), IoError);
  EXPECT_EQ(prompts.Asked().size(), 1u);  // no question
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "list.htm"));
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"list.htm"});
}

}  // namespace
}  // namespace zentrova
