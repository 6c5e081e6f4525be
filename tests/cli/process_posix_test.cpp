// The real zentrova-cli against what the process meets from outside: a reader of its output
// that went away, signals in the middle of a run, temporaries of runs that died.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "cli_test_support.h"

extern char** environ;

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// The program started in cwd with its stdout on outFd and stderr in a file.
class Child {
 public:
  Child(const Args& args, const fs::path& cwd, int outFd) {
    std::vector<std::string> env = {std::string("SOURCE_DATE_EPOCH=") + kEpoch, "LC_ALL=C.UTF-8",
                                    "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv = {ZENTROVA_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    const std::string errPath = capture_ / "err";
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const int rc = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t Pid() const { return pid_; }
  // The exit status, or -signal when a signal ended it.
  int Wait() {
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  }
  std::string Err() const { return ReadBytes(capture_ / "err"); }

 private:
  TempDir capture_;
  pid_t pid_ = -1;
};

// A source of count files with one description each, for runs of many pages.
void MakeSource(const fs::path& root, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "file" + std::to_string(i);
    WriteBytes(root / "files" / (name + ".zip"), name);
    WriteBytes(root / "texts" / (name + ".txt"), "Title " + name + "\r\nLine of " + name + "\r\n");
  }
}

Args SiteArgs(const std::string& html) {
  return {"--source", "files", "--texts", "texts", "--html", html, "--separate"};
}

// Whether dir holds one of the writers' temporaries.
bool HasTemporary(const fs::path& dir) {
  for (const std::string& name : ListTree(dir)) {
    if (Contains(name, ".zt-")) return true;
  }
  return false;
}

TEST(ClosedStdout, LeavesTheWholeSiteAndSaysSo) {
  TempDir root;
  MakeSource(root.Path(), 30);
  const RunResult reference = RunProgram(SiteArgs("expected"), root.Path());
  ASSERT_EQ(reference.status, 0) << reference.err;

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::close(pipeFds[0]);  // nobody reads: the first write fails
  Child child(SiteArgs("html"), root.Path(), pipeFds[1]);
  ::close(pipeFds[1]);
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_TRUE(Contains(child.Err(), "standard output")) << child.Err();

  const std::vector<std::string> names = ListTree(root.Path() / "expected");
  ASSERT_EQ(names.size(), 30u + 3u);  // the frameset, title, catalogue and file pages
  EXPECT_EQ(ListTree(root.Path() / "html"), names);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes(root.Path() / "html" / name), ReadBytes(root.Path() / "expected" / name))
        << name;
  }
}

// A signal while the pages are written: the run stops between pages, whole pages stay, no
// temporary is left, and the status tells which signal it was.
TEST(StopSignals, EndTheRunWithoutTemporaries) {
  TempDir root;
  MakeSource(root.Path(), 4000);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path html = root.Path() / ("html" + std::to_string(signal));
    const int devNull = ::open("/dev/null", O_WRONLY);
    Child child(SiteArgs(html.filename().string()), root.Path(), devNull);
    ::close(devNull);
    // Once the first pages are there the run is writing; it is held still while the signal
    // is sent, so that the signal meets it mid-way however fast the machine is.
    for (int i = 0; i < 20000 && ListTree(html).size() < 20; ++i) ::usleep(500);
    ::kill(child.Pid(), SIGSTOP);
    const size_t pagesBefore = ListTree(html).size();
    ::kill(child.Pid(), signal);
    ::kill(child.Pid(), SIGCONT);
    EXPECT_EQ(child.Wait(), 128 + signal) << child.Err();
    EXPECT_TRUE(Contains(child.Err(), "stopped by SIG")) << child.Err();
    EXPECT_FALSE(HasTemporary(html));
    const size_t pagesAfter = ListTree(html).size();
    EXPECT_GE(pagesAfter, pagesBefore > 0 ? 1u : 0u);
    EXPECT_LT(pagesAfter, 4000u + 3u);  // it did stop before the end
  }
}

// A file beyond the process's size limit is an error like any other, not a signal that ends
// the program with its temporary left.
TEST(StopSignals, FileSizeLimitIsAnOrdinaryError) {
  TempDir root;
  MakeSource(root.Path(), 3);
  WriteBytes(root.Path() / "texts/file0.txt", "Big\r\n" + std::string(200000, 'b') + "\r\n");
  const std::string cmd = "cd '" + root.Str() + "' && ulimit -f 64 && SOURCE_DATE_EPOCH=" + kEpoch +
                          " '" + ZENTROVA_CLI_PATH +
                          "' --source files --texts texts --html html >/dev/null 2>'" +
                          (root / "err") + "'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_TRUE(Contains(ReadBytes(root / "err"), "File too large")) << ReadBytes(root / "err");
  EXPECT_FALSE(HasTemporary(root.Path() / "html"));
}

// Temporaries of a writer that died (kill -9) go at the next run into their folder; those of
// a writer still alive stay, so two runs into one folder do not harm each other.
TEST(Temporaries, OfDeadRunsGoOfLiveRunsStay) {
  TempDir root;
  MakeSource(root.Path(), 3);
  fs::create_directories(root.Path() / "html");
  // A process number certainly free: that of a child that has ended.
  pid_t dead = 0;
  {
    const int devNull = ::open("/dev/null", O_WRONLY);
    Child ended({"--version"}, root.Path(), devNull);
    ::close(devNull);
    dead = ended.Pid();
    ended.Wait();
  }
  const std::string deadTemp = TemporaryName(static_cast<uint64_t>(dead), "abc12");
  const std::string liveTemp = TemporaryName(static_cast<uint64_t>(::getpid()), "xyz78");
  const std::string other = ".zt-notours";  // not a name the writers give
  // Names of a dead writer's look that no writer gave: a wrong last letter; and a link and a
  // second name of a file, which the writers never leave.
  std::string lookalike = TemporaryName(static_cast<uint64_t>(dead), "user1");
  lookalike.back() = lookalike.back() == 'a' ? 'b' : 'a';
  const std::string link = TemporaryName(static_cast<uint64_t>(dead), "link1");
  const std::string second = TemporaryName(static_cast<uint64_t>(dead), "hard1");
  for (const std::string& name : {deadTemp, liveTemp, other, lookalike}) {
    WriteBytes(root.Path() / "html" / name, "partial");
  }
  WriteBytes(root.Path() / "kept.txt", "the user's own");
  fs::create_symlink(root.Path() / "kept.txt", root.Path() / "html" / link);
  fs::create_hard_link(root.Path() / "kept.txt", root.Path() / "html" / second);
  const RunResult r = RunProgram(SiteArgs("html"), root.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(root.Path() / "html" / deadTemp));
  EXPECT_TRUE(fs::exists(root.Path() / "html" / liveTemp));
  EXPECT_TRUE(fs::exists(root.Path() / "html" / other));
  for (const std::string& name : {lookalike, link, second}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(root.Path() / "html" / name))) << name;
  }
  EXPECT_EQ(ReadBytes(root.Path() / "kept.txt"), "the user's own");
}

}  // namespace
}  // namespace zentrova::cli::testing
