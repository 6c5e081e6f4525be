// The DIRINFO line tokenizer: every line of the input split into all of its tokens, and
// written back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/scan_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zentrova::ScanCSV scan;
  std::string out;
  size_t pos = 0;
  while (!zentrova::ScanCSV::AtEnd(text, pos)) {
    const size_t before = pos;
    scan.ReadRecordLine(text, pos);
    if (pos == before) break;
    scan.StartScan();
    // A line holds at most kLineMax characters, so it has at most that many tokens.
    for (int i = 0; i <= zentrova::ScanCSV::kLineMax && !scan.ScanEnd; ++i) {
      scan.NextToken();
      const std::string_view token = scan.Token();
      zentrova::ScanCSV writer;
      writer.AppendQuotedField(token);
      writer.AppendField(token);
      writer.WriteRecordLine(out);
    }
    scan.WriteRecordLine(out);
    out.clear();
  }
  return 0;
}
