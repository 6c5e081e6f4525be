#include "check_report.h"

#include <string_view>

#include "base/encoding.h"
#include "base/shown_text.h"
#include "cli_options.h"
#include "run_end.h"

namespace zentrova::cli {
namespace {

// What the batch program adds to a finding: the option that changes it.
std::string_view OptionHint(FindingKind kind) {
  return kind == FindingKind::kReplacesPage ? "; a run with --force replaces it" : "";
}

bool IsPlainAscii(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) return false;
  }
  return true;
}

// A field of a finding's line: readable text (a name that is not UTF-8 read as
// Windows-1251), with control characters (a tab or line end in a file name), the line
// separators and the bidirectional overrides escaped as messages show them, so that every
// finding stays one line of three fields that reads as it is.
void AppendField(std::string& out, std::string_view text) {
  if (IsPlainAscii(text)) {
    out.append(text);
    return;
  }
  out += ShownText(ToDisplayUtf8(text));
}

}  // namespace

void CheckReport::Add(const Finding& f) {
  ++counts_[static_cast<size_t>(f.kind)];
  ++total_;
  lines_.append(FindingKindName(f.kind)).append("\t");
  AppendField(lines_, f.path);
  lines_.append("\t");
  AppendField(lines_, f.detail);
  lines_.append(OptionHint(f.kind)).append("\n");
  if (lines_.size() >= (1 << 16)) {
    out_ << lines_;
    lines_.clear();
  }
}

int CheckReport::Finish(std::ostream& err) {
  out_ << lines_ << std::flush;
  lines_.clear();
  if (!out_) err << kProgramName << ": standard output: the findings could not be printed\n";
  std::string summary = total_ == 0   ? std::string("no findings")
                        : total_ == 1 ? std::string("1 finding")
                                      : std::to_string(total_) + " findings";
  std::string parts;
  for (int k = 0; k < kFindingKindCount; ++k) {
    if (counts_[k] == 0) continue;
    parts += (parts.empty() ? "" : ", ") + std::to_string(counts_[k]) + " " +
             FindingKindName(static_cast<FindingKind>(k));
  }
  if (!parts.empty()) summary += ": " + parts;
  err << kProgramName << ": " << summary << "\n";
  return total_ == 0 ? kExitOk : kExitFindings;
}

}  // namespace zentrova::cli
