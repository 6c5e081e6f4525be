// A row of the modern site from any title, name, description and cells: its line of the
// search data keeps its eight fields and stays inside its string literal, the search data
// reads it back, and its markup reaches a page with no raw control character.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "base/html_text.h"
#include "base/text_lines.h"
#include "modern/modern_rows.h"
#include "modern/plain_text.h"
#include "modern/search_data.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The line holds its fields apart and never ends the literal or the script early.
void CheckRecord(std::string_view record) {
  Check(record.ends_with("\\n\\\n"));
  const std::string_view body = record.substr(0, record.size() - 4);
  size_t tabs = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const auto c = static_cast<unsigned char>(body[i]);
    Check(c >= 0x20 || c == '\t');
    Check(c != 0x7F);
    if (c == '\t') ++tabs;
    if (c == '\'') Check(i > 0 && body[i - 1] == '\\');
    if (c == '<') Check(i + 1 == body.size() || body[i + 1] != '/');
  }
  Check(tabs == 7);
  Check(body.find("\xE2\x80\xA8") == std::string_view::npos);
  Check(body.find("\xE2\x80\xA9") == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  zentrova::modern::Row row;
  row.row = 1;
  // As the row reader makes them: cells read as UTF-8 or else Windows-1251.
  row.titleHtml = zentrova::ToDisplayUtf8(in.ConsumeRandomLengthString(256));
  row.titleText = zentrova::PlainText(row.titleHtml);
  row.pathText = zentrova::ToDisplayUtf8(in.ConsumeRandomLengthString(256));
  row.nameHtml = zentrova::HtmlEscape(row.pathText);
  row.fileUrl = in.ConsumeBool() ? "files/x.zip" : "";
  row.sizeText = zentrova::ToDisplayUtf8(in.ConsumeRandomLengthString(32));
  row.size = in.ConsumeIntegral<int64_t>();
  row.dateText = zentrova::ToDisplayUtf8(in.ConsumeRandomLengthString(32));
  row.dateKey = in.ConsumeIntegral<int32_t>();
  const std::string ownPage = zentrova::ToDisplayUtf8(in.ConsumeRandomLengthString(64));
  const std::string description = in.ConsumeRemainingBytesAsString();
  zentrova::LineCursor lines(description);
  while (!lines.AtEnd()) {
    const std::string line = zentrova::ToDisplayUtf8(lines.ReadLine());
    row.descHtml += line + "<br>\n";
    if (!row.descText.empty()) row.descText += '\n';
    row.descText += zentrova::PlainText(line);
  }

  std::string record;
  zentrova::modern::AppendRowRecord(record, row, ownPage, "index.html#r1");
  CheckRecord(record);
  Check(zentrova::IsValidUtf8(record));
  zentrova::modern::SearchDataWriter writer(1);
  size_t pieces = 0;
  const zentrova::modern::PutPiece put = [&pieces](std::string_view, std::string_view bytes) {
    Check(zentrova::IsValidUtf8(bytes));
    ++pieces;
    return true;
  };
  Check(writer.Add(record, put));
  Check(writer.Finish(put));
  Check(pieces > 0);

  zentrova::PageOptions options;
  options.description = true;
  std::string page;
  zentrova::modern::AppendRowParts(page, row, options, "../", ownPage.empty() ? "" : "x.html",
                                   "h2");
  std::string clean;
  const std::string_view shown = zentrova::ReplaceControlCharacters(page, clean) ? clean : page;
  Check(zentrova::IsValidUtf8(shown));
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    Check(!zentrova::IsRawControlByte(c));
    Check(!(c == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xA0));
  }
  return 0;
}
