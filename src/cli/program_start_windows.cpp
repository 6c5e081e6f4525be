#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "cli_main.h"
#include "program_start.h"
#include "stop_signals.h"

namespace zentrova::cli {
namespace {

// The console shows what the program writes as UTF-8 while it runs; the user's own code
// page comes back afterwards.
class Utf8Console {
 public:
  Utf8Console() : saved_(GetConsoleOutputCP()) {
    if (saved_ != 0) SetConsoleOutputCP(CP_UTF8);
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;
  ~Utf8Console() {
    if (saved_ != 0) SetConsoleOutputCP(saved_);
  }

 private:
  UINT saved_;  // 0 without a console
};

// The locale the dates follow: the user's, unless LC_ALL, LC_TIME or LANG names one as on
// POSIX (the first of them that is set), so that a script or a test can pin the format.
// "C", "POSIX" and "C.<charset>" are the C locale; another name is given to the C runtime
// as it is, and the user's locale serves when the runtime does not know it.
std::string TimeLocaleName() {
  for (const wchar_t* variable : {L"LC_ALL", L"LC_TIME", L"LANG"}) {
    const wchar_t* value = _wgetenv(variable);
    if (value == nullptr || *value == L'\0') continue;
    const std::string name = Utf8FromWide(value);
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return "C";
    return name;
  }
  return "";
}

}  // namespace

int StartProgram(int argc, char** argv) {
  // The narrow arguments are in the ANSI code page, which cannot hold every name: the wide
  // command line is the one to read.
  std::vector<std::string> args;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
  } else {
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  }
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  pointers.push_back(nullptr);

  // The date column and the GENERATOR date follow the user's formats; the character type
  // stays "C", since the program's texts are UTF-8 whatever the code page.
  if (std::setlocale(LC_TIME, TimeLocaleName().c_str()) == nullptr) std::setlocale(LC_TIME, "");
  // Lines end as on every other system: the output is the same bytes everywhere.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const Utf8Console console;
  CatchStopSignals();
  return CliMain(static_cast<int>(args.size()), pointers.data(), std::cout, std::cerr,
                 _isatty(2) != 0);
}

}  // namespace zentrova::cli
