#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_prompts.h"

namespace zentrova::cli {
namespace {

TEST(CliPrompts, ReplacesOnlyUnderForceOrItsOwnPage) {
  std::ostringstream err;
  CliPrompts prompts(false, {"/site/a.htm"}, err);
  EXPECT_EQ(prompts.SaveFileName("/site/b.htm"), "/site/b.htm");
  EXPECT_FALSE(prompts.Confirm("Rewrite file /site/b.htm?"));
  // The first page of a shared name meets a file that was there before the run.
  EXPECT_EQ(prompts.SaveFileName("/site/a.htm"), "/site/a.htm");
  EXPECT_FALSE(prompts.Confirm("Rewrite file /site/a.htm?"));
  // The second one meets the page written a moment ago.
  EXPECT_EQ(prompts.SaveFileName("/site/a.htm"), "/site/a.htm");
  EXPECT_TRUE(prompts.Confirm("Rewrite file /site/a.htm?"));
  EXPECT_EQ(prompts.Declined(), (std::vector<std::string>{"/site/b.htm", "/site/a.htm"}));

  CliPrompts forced(true, {}, err);
  forced.SaveFileName("/site/b.htm");
  EXPECT_TRUE(forced.Confirm("Rewrite file /site/b.htm?"));
  EXPECT_TRUE(forced.Declined().empty());

  forced.ShowMessage("hello");
  EXPECT_EQ(err.str(), "zentrova-cli: hello\n");
}

TEST(CliPrompts, CountsThePagesOffered) {
  std::ostringstream err;
  CliPrompts prompts(false, {}, err);
  std::vector<int> seen;
  prompts.SetPageCallback([&seen](int n) { seen.push_back(n); });
  prompts.SaveFileName("/a");
  prompts.SaveFileName("/b");
  prompts.SaveFileName("/a");
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace zentrova::cli
