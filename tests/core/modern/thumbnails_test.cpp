/*
 * Tests the making of JPEG thumbnails at two levels, then the names and manifest lines that carry
 * them from run to run. MakeThumbnail turns one picture into bytes within a budget. MakeThumbnails
 * runs it over a list with several makers, passes results to a writing callback and returns what
 * it kept. The kept records, together with a callback telling whether a thumbnail is still there,
 * let the next run skip unchanged pictures. Tests therefore feed one run's records into the next
 * and compare which files were written.
 */
#include "modern/thumbnails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/file_helpers.h"
#include "support/picture_fixtures.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::PngClaiming;
using testing::PngPicture;
using testing::TempDir;
using testing::WriteBytes;

class ThumbnailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running. The name and manifest tests at the end use
    // no fixture, so they run in every build.
    if (!ThumbnailsAvailable()) GTEST_SKIP() << "this build makes no thumbnails";
  }
  // Declared before dir_, so it is built first and destroyed only after the temporary folder.
  const ThumbnailRun run_;
  std::string Dir() const { return dir_.Path().string(); }
  TempDir dir_;
};

// JPEG data starts with the marker FF D8, followed by the FF of the next marker. Searching
// backwards from position 0 makes this a prefix test, which is false for shorter input.
bool IsJpeg(const std::string& bytes) { return bytes.rfind("\xFF\xD8\xFF", 0) == 0; }

// A JPEG of 300 x 200 made by the thumbnail maker itself, for the cut JPEG below.
std::string SomeJpeg(const fs::path& dir) {
  WriteBytes(dir / "source.png", PngPicture(300, 200));
  ThumbnailPicture made;
  std::string why;
  ThumbnailBudget budget;
  // As large as the picture's longer side, so the JPEG keeps the full 300 x 200.
  budget.box = 300;
  // The empty string fails the caller's IsJpeg assertion, so a failure here stops the test before
  // any case is built.
  if (!MakeThumbnail((dir / "source.png").string(), budget, made, why)) return {};
  return made.bytes;
}

TEST_F(ThumbnailsTest, GoodPicturesFitTheBoxAndBadOnesGetNone) {
  const std::string jpeg = SomeJpeg(dir_.Path());
  ASSERT_TRUE(IsJpeg(jpeg));
  const std::string png = PngPicture(400, 300);
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;  // 0: no thumbnail
    const char* why;
  };
  // The default box is 160 on both sides, and the longer side decides the scale: 50 x 500 shrinks
  // by 160 / 500 to 16 x 160, and 300 x 200 gives 160 x 106.67, rounded to 107. The bad rows give
  // a fragment of the reason expected, one for too many pixels, one for cut data and one for bytes
  // of no known picture kind.
  const Case cases[] = {
      {"wide.png", png, 160, 120, ""},
      {"tall.png", PngPicture(50, 500), 16, 160, ""},
      {"transparent.png", PngPicture(300, 300, true), 160, 160, ""},
      // Never enlarged.
      {"small.png", PngPicture(100, 40), 100, 40, ""},
      {"photo.jpg", jpeg, 160, 107, ""},
      {"bomb.png", PngClaiming(50000, 50000), 0, 0, "more pixels"},
      {"long.png", PngClaiming(40000, 10), 0, 0, "more pixels"},
      {"cut.png", png.substr(0, png.size() / 2), 0, 0, "read whole"},
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), 0, 0, "read whole"},
      {"text.jpg", "just text", 0, 0, "not a picture"},
      {"empty.png", "", 0, 0, "not a picture"},
      {"vector.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"></svg>",
       0, 0, "not a picture"},
  };
  for (const Case& c : cases) WriteBytes(dir_.Path() / c.name, c.bytes);
  // Read into memory first (any picture of common size) and from the file (a large one).
  for (const int64_t readWhole : {ThumbnailBudget{}.readWholeBytes, int64_t{-1}}) {
    ThumbnailBudget budget;
    // No file is as short as -1 bytes, so this limit sends even the smallest picture down the path
    // that reads from the file. Both paths must give the same sizes and reasons.
    budget.readWholeBytes = readWhole;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readWhole < 0 ? " from the file" : " read whole"));
      ThumbnailPicture made;
      std::string why;
      const bool good = MakeThumbnail((dir_.Path() / c.name).string(), budget, made, why);
      if (c.width == 0) {
        EXPECT_FALSE(good);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        continue;
      }
      ASSERT_TRUE(good) << why;
      EXPECT_TRUE(IsJpeg(made.bytes));
      EXPECT_EQ(made.width, c.width);
      EXPECT_EQ(made.height, c.height);
    }
  }
  // A folder where a picture was named.
  fs::create_directories(dir_.Path() / "folder.png");
  ThumbnailPicture made;
  std::string why;
  EXPECT_FALSE(MakeThumbnail((dir_.Path() / "folder.png").string(), {}, made, why));
}

TEST_F(ThumbnailsTest, TheBudgetIsKept) {
  WriteBytes(dir_.Path() / "a.png", PngPicture(400, 300));
  const std::string path = (dir_.Path() / "a.png").string();
  ThumbnailPicture made;
  std::string why;
  ThumbnailBudget budget;
  // One pixel fewer than the picture has, so the test fails if the limit is off by one.
  budget.maxPixels = 400 * 300 - 1;
  EXPECT_FALSE(MakeThumbnail(path, budget, made, why));
  // Back to the defaults, so that each refusal comes from a single limit.
  budget = {};
  budget.maxBytes = 1000;
  EXPECT_FALSE(MakeThumbnail(path, budget, made, why));
  budget = {};
  budget.box = 100;
  ASSERT_TRUE(MakeThumbnail(path, budget, made, why)) << why;
  EXPECT_EQ(made.width, 100);
  EXPECT_EQ(made.height, 75);
}

// What a run writes, by name.
struct Written {
  std::map<std::string, std::string> files;
  // The callback holds a pointer to this object, which must outlive the run that uses it. A
  // temporary will do when the run is part of the same full expression.
  PutThumbnail Put() {
    return [this](const std::string& name, const std::string& bytes) { files[name] = bytes; };
  }
};

TEST_F(ThumbnailsTest, MadeOnceAndAgainOnlyWhenThePictureChanges) {
  WriteBytes(dir_.Path() / "a.png", PngPicture(400, 300));
  WriteBytes(dir_.Path() / "sub" / "b.png", PngPicture(30, 60));
  WriteBytes(dir_.Path() / "bad.png", PngClaiming(50000, 50000));
  const std::vector<std::string> pictures = {"a.png", "sub/b.png", "bad.png", "missing.png"};
  // Answers, for a thumbnail's name, that the site still has it.
  const auto always = [](const std::string&) { return true; };

  Written first;
  const Thumbnails one =
      MakeThumbnails(pictures, Dir(), PathStyle::Native(), {}, always, first.Put(), {}, 3);
  // Counts the pictures tried, not the thumbnails gained: two succeed, one claims too many pixels
  // and one is missing.
  EXPECT_EQ(one.made, 4u);
  ASSERT_EQ(first.files.size(), 2u);
  EXPECT_TRUE(first.files.count(ThumbnailName("a.png")));
  EXPECT_TRUE(first.files.count(ThumbnailName("sub/b.png")));
  ASSERT_EQ(one.byPicture.size(), 2u);
  EXPECT_EQ(one.byPicture.at("sub/b.png").width, 30);
  EXPECT_EQ(one.byPicture.at("sub/b.png").height, 60);
  ASSERT_EQ(one.problems.size(), 2u);
  // Problems follow the order of the list, although three makers share the work.
  EXPECT_EQ(one.problems[0].picture, "bad.png");
  EXPECT_EQ(one.problems[1].picture, "missing.png");

  // Through the manifest's lines, as the next run finds them.
  std::string manifest = "# header\nindex.html\n";
  // Only successes are kept. The lines share the manifest with its header and file names, which
  // the parser passes over.
  AppendKeptThumbnails(manifest, one.kept);
  const KeptThumbnails kept = ParseKeptThumbnails(manifest);
  ASSERT_EQ(kept.size(), 2u);
  Written second;
  const Thumbnails two =
      MakeThumbnails(pictures, Dir(), PathStyle::Native(), kept, always, second.Put());
  EXPECT_EQ(two.made, 2u);  // the two without a thumbnail are tried again
  EXPECT_TRUE(second.files.empty());
  // Nothing was written for this picture in the second run, so its size comes from the kept
  // record.
  EXPECT_EQ(two.byPicture.at("a.png").width, 160);
  EXPECT_EQ(two.byPicture.at("a.png").height, 120);
  EXPECT_EQ(two.kept.size(), 2u);

  // A picture of another size, and a thumbnail the site's folder lost, are made again.
  WriteBytes(dir_.Path() / "a.png", PngPicture(100, 100));
  Written third;
  // Each picture has its own reason to be made again: a.png no longer matches its record, and the
  // callback denies having the thumbnail of sub/b.png.
  const Thumbnails three = MakeThumbnails(
      {"a.png", "sub/b.png"}, Dir(), PathStyle::Native(), kept,
      [](const std::string& name) { return name != ThumbnailName("sub/b.png"); }, third.Put());
  EXPECT_EQ(three.made, 2u);
  EXPECT_EQ(third.files.size(), 2u);
  EXPECT_EQ(three.byPicture.at("a.png").width, 100);

  // Another time, the same size: made again.
  KeptThumbnails older = three.kept;
  // Only the recorded time is changed, so a.png must be left alone and exactly one thumbnail made.
  older.at("sub/b.png").mtimeSec -= 10;
  Written fourth;
  const Thumbnails four = MakeThumbnails({"a.png", "sub/b.png"}, Dir(), PathStyle::Native(), older,
                                         always, fourth.Put());
  EXPECT_EQ(four.made, 1u);
  EXPECT_EQ(fourth.files.count(ThumbnailName("sub/b.png")), 1u);

  // A thumbnail made for a larger box (an older run) is made again to fit this one; one that
  // fits stays, however much smaller than the box.
  WriteBytes(dir_.Path() / "a.png", PngPicture(400, 300));
  const Thumbnails fresh = MakeThumbnails({"a.png", "sub/b.png"}, Dir(), PathStyle::Native(), {},
                                          always, Written().Put());
  ASSERT_EQ(fresh.kept.size(), 2u);
  KeptThumbnails larger = fresh.kept;
  // 240 x 180 has the right shape but exceeds the box of 160, while sub/b.png at 30 x 60 fits and
  // is left alone.
  larger.at("a.png").width = 240;
  larger.at("a.png").height = 180;
  Written fifth;
  const Thumbnails five = MakeThumbnails({"a.png", "sub/b.png"}, Dir(), PathStyle::Native(), larger,
                                         always, fifth.Put());
  EXPECT_EQ(five.made, 1u);
  ASSERT_EQ(fifth.files.size(), 1u);
  EXPECT_EQ(fifth.files.count(ThumbnailName("a.png")), 1u);
  EXPECT_EQ(five.byPicture.at("a.png").width, 160);
  EXPECT_EQ(five.kept.at("a.png").height, 120);
}

// The makers hand each thumbnail to the writing thread as they go: a stop writes what was
// handed over and leaves the rest to the next run, and a writer that fails leaves no maker
// waiting.
TEST_F(ThumbnailsTest, MakersAndTheWriterGoOnTogetherAndStopTogether) {
  constexpr int kPictures = 100;
  std::vector<std::string> pictures;
  for (int i = 0; i < kPictures; ++i) {
    pictures.push_back("p" + std::to_string(i) + ".png");
    // Every picture has its own height, from 4 to 103, and all fit the box unscaled. The height of
    // a thumbnail thus tells which picture it came from.
    WriteBytes(dir_.Path() / pictures.back(), PngPicture(8, 4 + i));
  }
  const auto always = [](const std::string&) { return true; };

  Written first;
  size_t asked = 0;
  const Thumbnails one = MakeThumbnails(pictures, Dir(), PathStyle::Native(), {}, always,
                                        first.Put(), {}, 2, [&](size_t done, size_t total) {
                                          EXPECT_EQ(total, size_t{kPictures});
                                          EXPECT_LE(done, total);
                                          // True goes on and false stops: the first call returns
                                          // true, the second false, and no third may follow.
                                          return ++asked < 2;
                                        });
  EXPECT_EQ(asked, 2u);
  // Asked after 32 and 64 written (16 a maker), told to stop at the second: what was handed
  // over by then is written too, but not all.
  EXPECT_GE(one.made, 64u);
  EXPECT_LT(one.made, size_t{kPictures});
  EXPECT_EQ(first.files.size(), one.made);
  EXPECT_EQ(one.kept.size(), one.made);
  // Pictures the stopped run never reached are not reported as problems.
  EXPECT_TRUE(one.problems.empty());
  for (const auto& [picture, kept] : one.kept) {
    EXPECT_EQ(first.files.count(ThumbnailName(picture)), 1u) << picture;
    // For p7.png the number after the "p" is 7, so the height must be 11. A mix-up between makers
    // would show here.
    EXPECT_EQ(kept.height, std::stoi(picture.substr(1)) + 4) << picture;
  }

  // The next run makes exactly those left.
  Written second;
  const Thumbnails two =
      MakeThumbnails(pictures, Dir(), PathStyle::Native(), one.kept, always, second.Put(), {}, 2);
  EXPECT_EQ(two.made, kPictures - one.made);
  EXPECT_EQ(second.files.size(), kPictures - one.made);
  // Holds the thumbnails carried over from the first run as well as the new ones.
  EXPECT_EQ(two.byPicture.size(), size_t{kPictures});

  // A thumbnail that cannot be written ends the run with the error, the makers joined.
  int puts = 0;
  const PutThumbnail failing = [&](const std::string&, const std::string&) {
    if (++puts == 3) throw std::runtime_error("disk full");
  };
  EXPECT_THROW(MakeThumbnails(pictures, Dir(), PathStyle::Native(), {}, always, failing, {}, 2),
               std::runtime_error);
  // The third call throws, and no further call may follow it, even with thumbnails still waiting.
  EXPECT_EQ(puts, 3);
}

TEST_F(ThumbnailsTest, TheCheckKeepsNothing) {
  WriteBytes(dir_.Path() / "a.png", PngPicture(40, 30));
  // With neither a presence callback nor a writer, the picture is still tried and counted, but no
  // record may claim a thumbnail that was not stored.
  const Thumbnails checked = MakeThumbnails({"a.png"}, Dir(), PathStyle::Native(), {}, {}, {});
  EXPECT_EQ(checked.made, 1u);
  EXPECT_TRUE(checked.problems.empty());
  EXPECT_TRUE(checked.kept.empty());
}

TEST(ThumbnailNames, StableNamesEveryFileSystemTakes) {
  EXPECT_EQ(ThumbnailName("a.png"), ThumbnailName("a.png"));
  EXPECT_NE(ThumbnailName("a.png"), ThumbnailName("A.png"));
  for (const char* picture : {"a.png", "Картинка.JPG", "x/y:z?.gif", ""}) {
    const std::string name = ThumbnailName(picture);
    // 7 characters for "thumbs/", 16 hexadecimal digits and 4 for the extension make 27. The first
    // character after the digits is therefore at 7 + 16 = 23. Lowercase digits alone keep names
    // distinct where file systems ignore case.
    EXPECT_EQ(name.size(), 27u) << name;
    EXPECT_EQ(name.rfind("thumbs/", 0), 0u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 7), 23u) << name;
  }
}

TEST(KeptThumbnails, DamagedLinesAreNotTaken) {
  // Five numbers come before the name: width and height first, the nanoseconds of the file time
  // last. A zero width, a letter or a missing number drops the line alone. The name is all that
  // follows the fifth number, so it may hold a tab itself.
  const KeptThumbnails kept = ParseKeptThumbnails(
      "#thumbnail\t240\t180\t100\t5\t6\ta.png\n"
      "#thumbnail\t0\t180\t100\t5\t6\tzero.png\n"
      "#thumbnail\t240\tx\t100\t5\t6\tletters.png\n"
      "#thumbnail\t240\t180\t100\t5\tshort.png\n"
      "#thumbnail\t240\t180\t100\t5\t6\twith\ttab.png\n");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.at("a.png").width, 240);
  EXPECT_EQ(kept.at("a.png").mtimeNsec, 6);
  EXPECT_EQ(kept.count("with\ttab.png"), 1u);
}

}  // namespace
}  // namespace zentrova
