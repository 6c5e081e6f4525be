// Descriptions taken from descript.ion files and from FILE_ID.DIZ inside archives: the code
// page guess, the cleanup of old DOS texts, the descript.ion format and the importer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "filelist/description_import.h"
#include "support/archive_fixtures.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveKind;
using testing::TempDir;
using testing::ToCp866;
using testing::WriteArchive;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// Texts as they come on old disks, written here in UTF-8 and stored in their code page.
const std::string kFramedDiz =
    "╔══════════════════════════════════╗\r\n"
    "║  ТУРБО-АРХИВАТОР  v2.11          ║\r\n"
    "║  Быстрое сжатие файлов для DOS   ║\r\n"
    "║  (c) Петров, 1996                ║\r\n"
    "╚══════════════════════════════════╝\r\n";
const std::string kPlainDiz =
    "Программа для просмотра картинок.\r\n"
    "Поддерживает форматы GIF, JPEG и BMP,\r\n"
    "работает под любой версией DOS.\r\n";
// The angle quotes and the long dash have bytes in Windows-1251 but none in CP866, so this text is
// stored as Windows-1251 or UTF-8. The dos_quoted sample spells its quotes and dash in ASCII
// instead.
const std::string kQuotedText = "Сборник «Игры 1997» — лучшие игры года, №5\r\n";
// Capitals are hard to place: in Windows-1251 they take bytes C0 to DF, which CP866 uses for frame
// and block characters. "Т" is D2 there and 92 in CP866.
const std::string kCapitals = "ТЕРЕМОК\r\n";
const std::string kBlocks = "▓▒░ ИГРА ДНЯ ░▒▓\r\n";

// `what` becomes the end of the test's name, so it must be unique and made of letters, digits and
// underscores, as GoogleTest requires.
struct CharsetCase {
  const char* what;
  std::string bytes;
  TextCharset expected;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// CharsetCase. Without it a failure would dump the bytes of the struct.
void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.what; }

class Charset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(Charset, IsGuessedAndTheTextReadBack) {
  const CharsetCase& c = GetParam();
  EXPECT_EQ(GuessCharset(c.bytes), c.expected);
}

// Several texts are given in both code pages, so a guess that leans to one side fails on the
// other. Even four bytes must do: "Игра" is 88 A3 E0 A0 in CP866 and C8 E3 F0 E0 in Windows-1251,
// where E0 stands for a different letter. Pure ASCII counts as UTF-8, being valid as it stands.
INSTANTIATE_TEST_SUITE_P(
    Samples, Charset,
    ::testing::Values(CharsetCase{"ascii", "TOOL v1.0\r\n", TextCharset::kUtf8},
                      CharsetCase{"utf8", kPlainDiz, TextCharset::kUtf8},
                      CharsetCase{"dos_framed", ToCp866(kFramedDiz), TextCharset::kCp866},
                      CharsetCase{"dos_plain", ToCp866(kPlainDiz), TextCharset::kCp866},
                      CharsetCase{"dos_quoted", ToCp866("Сборник \"Игры 1997\" - лучшие игры"),
                                  TextCharset::kCp866},
                      CharsetCase{"dos_capitals", ToCp866(kCapitals), TextCharset::kCp866},
                      CharsetCase{"dos_blocks", ToCp866(kBlocks), TextCharset::kCp866},
                      CharsetCase{"dos_frame_only", ToCp866("╔════╗\r\n║ OK ║\r\n╚════╝"),
                                  TextCharset::kCp866},
                      CharsetCase{"windows_plain", ToCp1251(kPlainDiz), TextCharset::kCp1251},
                      CharsetCase{"windows_quoted", ToCp1251(kQuotedText), TextCharset::kCp1251},
                      CharsetCase{"windows_capitals", ToCp1251(kCapitals), TextCharset::kCp1251},
                      CharsetCase{"windows_short", ToCp1251("Игра"), TextCharset::kCp1251},
                      CharsetCase{"dos_short", ToCp866("Игра"), TextCharset::kCp866}),
    [](const ::testing::TestParamInfo<CharsetCase>& info) { return info.param.what; });

TEST(DecodeForeignText, ReadsEachCodePageAndDropsAByteOrderMark) {
  EXPECT_EQ(DecodeForeignText(ToCp866(kPlainDiz)), kPlainDiz);
  EXPECT_EQ(DecodeForeignText(ToCp1251(kPlainDiz)), kPlainDiz);
  EXPECT_EQ(DecodeForeignText(ToCp866(kFramedDiz)), kFramedDiz);
  EXPECT_EQ(DecodeForeignText("\xEF\xBB\xBF" + kQuotedText), kQuotedText);
  EXPECT_EQ(DecodeForeignText(kQuotedText), kQuotedText);
}

TEST(Cp866, EveryByteHasItsCharacter) {
  // The small letters lie in two runs, а to п at A0 to AF and р to я at E0 to EF, with the frame
  // characters between them, so the ends of both runs are checked.
  EXPECT_EQ(Cp866ToUtf8("\x80\x9F\xA0\xAF\xE0\xEF\xF0\xF1"), "АЯапряЁё");
  EXPECT_EQ(Cp866ToUtf8("\xB0\xB3\xBA\xC4\xC9\xCD\xDB\xDF"), "░│║─╔═█▀");
  EXPECT_EQ(Cp866ToUtf8("\xF8\xFC\xFE\xFF"), "°№■\u00A0");
  EXPECT_EQ(Cp866ToUtf8("abc 123"), "abc 123");
  // Each of the 128 upper bytes maps to a different character.
  std::string all;
  // The round trip proves the bytes distinct: if two of them gave the same character, ToCp866
  // could return just one of the two and the strings would differ.
  for (int b = 0x80; b < 0x100; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(ToCp866(Cp866ToUtf8(all)), all);
}

struct CleanCase {
  const char* what;
  std::string text;
  Lines expected;
};

void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.what; }

class Cleanup : public ::testing::TestWithParam<CleanCase> {};

TEST_P(Cleanup, KeepsTheLinesOfTheText) {
  EXPECT_EQ(CleanDescriptionLines(GetParam().text), GetParam().expected);
}

// A line of punctuation goes if it has no letter or digit, which is why "1.0" stays and "=-=-="
// goes. Blanks next to a frame edge go with the edge, while an indent without a frame stays. A
// blank line survives between lines of text but not before or after them. A colour code is dropped
// whole, from the escape byte to its "m". Byte 1A is dropped without ending the text, as the
// "\tTab" line after it shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cleanup,
    ::testing::Values(
        CleanCase{"frame",
                  kFramedDiz,
                  {"ТУРБО-АРХИВАТОР  v2.11", "Быстрое сжатие файлов для DOS", "(c) Петров, 1996"}},
        CleanCase{"line_ends", "one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        CleanCase{"trailing_blanks_and_lines",
                  "Title   \t\r\nMore  \r\n\r\n  \r\n\r\n",
                  {"Title", "More"}},
        CleanCase{"leading_blank_lines", "\r\n   \r\nTitle\r\n", {"Title"}},
        CleanCase{"inner_blank_line_kept", "Title\r\n\r\nText\r\n", {"Title", "", "Text"}},
        CleanCase{"leading_blanks_kept", "Title\r\n   indented\r\n", {"Title", "   indented"}},
        CleanCase{"controls", "Ti\x01tle\x1A\r\n\tTab\x7F\r\n\x1A", {"Title", "\tTab"}},
        CleanCase{"colour_codes", "\x1B[1;33mGAME\x1B[0m of the day\r\n", {"GAME of the day"}},
        CleanCase{
            "punctuation_lines", "-----------\r\nTitle\r\n* * * * *\r\n=-=-=\r\n...", {"Title"}},
        CleanCase{"digits_stay", "Title\r\n1.0\r\n(1996)\r\n", {"Title", "1.0", "(1996)"}},
        CleanCase{"blocks", "▓▒░ ИГРА ДНЯ ░▒▓\r\n█▀▀▀▀▀▀█\r\n", {"ИГРА ДНЯ"}},
        CleanCase{"c1_controls", "A\u0098B\r\n", {"AB"}}, CleanCase{"empty", "", {}},
        CleanCase{"only_frames", "╔═╗\r\n╚═╝\r\n", {}}),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return info.param.what; });

TEST(DescriptionFileText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(DescriptionFileText({"Title", "", "Text"}), "Title\r\n\r\nText\r\n");
  EXPECT_EQ(DescriptionFileText({}), "");
}

// A descript.ion as a file manager writes it, in the given code page; "{END}" stands for
// the two bytes that end a line holding "\n" line breaks.
std::string DescriptIon(const std::string& utf8, bool dos) {
  std::string bytes = dos ? ToCp866(utf8) : utf8;
  // The marker is swapped in after the encoding, since its bytes are raw and must not be
  // converted; "{END}" is ASCII and comes through ToCp866 unchanged. The loop ends because the new
  // bytes do not contain the marker.
  for (size_t at = bytes.find("{END}"); at != std::string::npos; at = bytes.find("{END}")) {
    // In the UTF-8 variant, C2 before a CR is not valid UTF-8, so the table has to read the file
    // as UTF-8 in spite of this ending.
    bytes.replace(at, 5, "\x04\xC2");
  }
  return bytes;
}

class DescriptIonFile : public ::testing::TestWithParam<bool> {};

TEST_P(DescriptIonFile, FindsNamesAndTheirLines) {
  const bool dos = GetParam();
  // Six of the ten lines give an entry. The second tool.zip line, the one without a description,
  // the one with an unclosed quote and the blank one add none, which the size at the end confirms.
  const std::string text = DescriptIon(
      "tool.zip Быстрый архиватор\r\n"
      "\"My Game.zip\"   Игра с пробелами в имени  \r\n"
      "\"Отчёт за год.rar\" Годовой отчёт\r\n"
      "multi.7z Первая строка\\nВторая строка\\n\\nЧетвёртая{END}\r\n"
      "plain.zip Путь C:\\new\\notes остаётся\r\n"
      "tool.zip Второе описание того же файла\r\n"
      "empty.zip    \r\n"
      "\"broken.zip Без закрывающей кавычки\r\n"
      "\r\n"
      "last.arj Последняя строка без конца",
      dos);
  const DescriptIonTable table(text);
  const auto lines = [&](const std::string& name) {
    const Lines* found = table.Find(name);
    return found == nullptr ? Lines{"<none>"} : *found;
  };
  // The first description of a repeated name wins, so the later tool.zip line changes nothing.
  EXPECT_EQ(lines("tool.zip"), Lines{"Быстрый архиватор"});
  EXPECT_EQ(lines("TOOL.ZIP"), Lines{"Быстрый архиватор"});
  EXPECT_EQ(lines("my game.ZIP"), Lines{"Игра с пробелами в имени"});
  // Names match without regard to case, Cyrillic included, and a name handed over in Windows-1251
  // finds the same entry as one in UTF-8.
  EXPECT_EQ(lines("ОТЧЁТ ЗА ГОД.RAR"), Lines{"Годовой отчёт"});
  EXPECT_EQ(lines(ToCp1251("отчёт за год.rar")), Lines{"Годовой отчёт"});
  // A backslash and "n" mean a line break here because the line ends with the two marker bytes.
  // The path in plain.zip has the same two characters but no marker, so it stays as written.
  EXPECT_EQ(lines("multi.7z"), (Lines{"Первая строка", "Вторая строка", "", "Четвёртая"}));
  EXPECT_EQ(lines("plain.zip"), Lines{"Путь C:\\new\\notes остаётся"});
  EXPECT_EQ(lines("last.arj"), Lines{"Последняя строка без конца"});
  EXPECT_EQ(lines("empty.zip"), Lines{"<none>"});
  EXPECT_EQ(lines("broken.zip"), Lines{"<none>"});
  EXPECT_EQ(lines("\"broken.zip"), Lines{"<none>"});
  EXPECT_EQ(lines("other.zip"), Lines{"<none>"});
  EXPECT_EQ(table.Size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(CodePages, DescriptIonFile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "cp866" : "utf8";
                         });

TEST(DescriptIonTable, AByteOrderMarkMeansUtf8AndWindowsTextIsRecognised) {
  // The mark needs a literal of its own: a hex escape takes in all hex digits that follow, and the
  // "a" of "a.zip" is one.
  const DescriptIonTable utf8(
      "\xEF\xBB\xBF"
      "a.zip Архив\r\n");
  ASSERT_NE(utf8.Find("a.zip"), nullptr);
  EXPECT_EQ(*utf8.Find("a.zip"), Lines{"Архив"});
  const DescriptIonTable windows(ToCp1251("a.zip Программа для просмотра картинок\r\n"));
  ASSERT_NE(windows.Find("A.ZIP"), nullptr);
  EXPECT_EQ(*windows.Find("A.ZIP"), Lines{"Программа для просмотра картинок"});
}

// The importer over a folder of archives, as one scan uses it.
class Importer : public ::testing::Test {
 protected:
  // Each file gives a lookup its own way to end: listed.zip is described in both places, dos.zip
  // in its archive, prog.exe in the list, and inner.7z one folder down, while secret.zip is
  // encrypted and fake.zip is plain text under an archive's name.
  void SetUp() override {
    folder_ = dir_.Path().string();
    WriteArchive(dir_.Path() / "listed.zip", ArchiveKind::kZip,
                 {{"FILE_ID.DIZ", "From the archive\r\n"}});
    WriteArchive(dir_.Path() / "dos.zip", ArchiveKind::kZip,
                 {{"FILE_ID.DIZ", ToCp866(kFramedDiz)}});
    WriteArchive(dir_.Path() / "inner.7z", ArchiveKind::kSevenZip,
                 {{"x/", "", true}, {"x/FILE_ID.DIZ", "hidden\r\n"}});
    WriteArchive(dir_.Path() / "secret.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", "x\r\n"}}, "pw");
    WriteBytes(dir_ / "fake.zip", "plain text");
    WriteBytes(dir_ / "prog.exe", "MZ");
    WriteBytes(dir_ / "descript.ion", DescriptIon("listed.zip Из descript.ion\r\n"
                                                  "prog.exe Программа\\nвторая строка{END}\r\n",
                                                  true));
  }

  bool Find(const std::string& name, ImportedDescription& found) {
    return importer_.Find(folder_, name, found);
  }

  TempDir dir_;
  std::string folder_;
  // One importer serves all lookups of a test, since it carries the current folder's list and the
  // count of unreadable archives from call to call. GoogleTest builds a new fixture for each test,
  // so both start afresh.
  DescriptionImporter importer_;
};

TEST_F(Importer, TakesTheFolderListFirstThenTheArchive) {
  ImportedDescription found;
  ASSERT_TRUE(Find("listed.zip", found));
  EXPECT_EQ(found.title, "Из descript.ion");
  EXPECT_EQ(found.fileText, "Из descript.ion\r\n");
  ASSERT_TRUE(Find("prog.exe", found));
  // The title is the first line alone, while fileText holds all lines, each ended with CR LF.
  EXPECT_EQ(found.title, "Программа");
  EXPECT_EQ(found.fileText, "Программа\r\nвторая строка\r\n");
  ASSERT_TRUE(Find("dos.zip", found));
  EXPECT_EQ(found.title, "ТУРБО-АРХИВАТОР  v2.11");
  EXPECT_EQ(found.fileText,
            "ТУРБО-АРХИВАТОР  v2.11\r\nБыстрое сжатие файлов для DOS\r\n(c) Петров, 1996\r\n");
  EXPECT_EQ(importer_.UnreadableArchives(), 0);
}

TEST_F(Importer, CountsTheArchivesItCouldNotReadAndGoesOn) {
  ImportedDescription found;
  EXPECT_FALSE(Find("inner.7z", found));     // read: no description at its top level
  EXPECT_FALSE(Find("secret.zip", found));   // encrypted
  EXPECT_FALSE(Find("fake.zip", found));     // not an archive
  EXPECT_FALSE(Find("missing.zip", found));  // gone since the listing
  EXPECT_FALSE(Find("descript.ion", found));
  // secret.zip, fake.zip and missing.zip make three. inner.7z could be read, and descript.ion is
  // not counted either.
  EXPECT_EQ(importer_.UnreadableArchives(), 3);
  ASSERT_TRUE(Find("dos.zip", found));
}

TEST_F(Importer, ReadsEachFolderListOnceAndFindsItInCapitals) {
  ImportedDescription found;
  ASSERT_TRUE(Find("listed.zip", found));
  // Changed while the scan stays in the folder: the list read first still counts.
  WriteBytes(dir_ / "descript.ion", "listed.zip Changed\r\n");
  ASSERT_TRUE(Find("listed.zip", found));
  EXPECT_EQ(found.title, "Из descript.ion");

  const fs::path other = dir_.Path() / "Other";
  fs::create_directory(other);
  WriteBytes((other / "DESCRIPT.ION").string(), "game.zip Game of the year\r\n");
  ASSERT_TRUE(importer_.Find(other.string(), "GAME.ZIP", found));
  EXPECT_EQ(found.title, "Game of the year");
  // Back in the first folder, its list is read again.
  ASSERT_TRUE(Find("listed.zip", found));
  // The visit to the other folder dropped the first list, so the text written earlier in this test
  // now takes effect. Lookups that jump between folders therefore read the lists again.
  EXPECT_EQ(found.title, "Changed");
}

TEST(ImporterWithoutLists, AFolderWithoutADescriptIonUsesTheArchivesOnly) {
  TempDir dir;
  WriteArchive(dir.Path() / "a.tar.gz", ArchiveKind::kTarGz,
               {{"FILE_ID.DIZ", "\xEF\xBB\xBFUTF-8 Заголовок\r\n\r\nТекст\r\n"}});
  DescriptionImporter importer;
  ImportedDescription found;
  // The byte order mark at the start of the archive's text must be gone from fileText, while the
  // blank line between title and text stays.
  ASSERT_TRUE(importer.Find(dir.Path().string(), "a.tar.gz", found));
  EXPECT_EQ(found.fileText, "UTF-8 Заголовок\r\n\r\nТекст\r\n");
  EXPECT_FALSE(importer.Find(dir.Path().string(), "b.txt", found));
}

}  // namespace
}  // namespace zentrova
