/*
 * Starts the program directly with CreateProcessW, without a shell, and returns its exit code and
 * output. The arguments are quoted into one command line, and the settings are laid over a copy of
 * the parent's environment. Inheritable handles to NUL and two temporary files become the standard
 * streams. The files are read only after the process has ended.
 */
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "base/unique_file.h"
#include "base/wide_text.h"
#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

// One argument as the C runtime of the program started splits its command line again.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring q = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only in front of a quote. A run of n before one becomes 2n + 1, so
    // \" is written \\\", while the one in a\b stays single.
    q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  // The closing quote follows this run, so it is doubled; otherwise an argument ending in a
  // backslash would escape that quote and swallow the next argument.
  q.append(2 * backslashes, L'\\');
  return q + L"\"";
}

// The parent's environment with the given NAME=value settings put over it, as the block
// CreateProcessW takes.
std::wstring Environment(const std::vector<std::string>& settings) {
  std::vector<std::wstring> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* p = block; *p != L'\0'; p += wcslen(p) + 1) vars.emplace_back(p);
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& setting : settings) {
    const std::wstring wide = WideFromUtf8(setting);
    // The '=' is part of the compared name, so "LC_ALL=" does not match a longer name such as
    // "LC_ALL_X=". Each setting must therefore contain one.
    const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
    // Windows ignores case in variable names, so "path=x" has to replace "Path=...".
    std::erase_if(vars, [&](const std::wstring& v) {
      return CompareStringOrdinal(v.c_str(), static_cast<int>(std::min(v.size(), name.size())),
                                  name.c_str(), static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
    });
    vars.push_back(wide);
  }
  // Each entry ends with a null, and one more null closes the block.
  std::wstring block;
  for (const std::wstring& v : vars) block += v + L'\0';
  return block + L'\0';
}

// The sharing flags let the output files be opened for reading while the handles here are still
// open.
UniqueFile Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return UniqueFile(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& args, const fs::path& cwd,
                     const std::string& extraEnv) {
  TempDir capture;
  std::vector<std::string> settings = {std::string("SOURCE_DATE_EPOCH=") + kEpoch,
                                       "LC_ALL=C.UTF-8"};
  // Spaces separate settings, so a value cannot contain one. Empty parts from doubled spaces are
  // skipped, and min turns "not found" into the end of the text.
  for (size_t start = 0; start < extraEnv.size();) {
    const size_t end = std::min(extraEnv.find(' ', start), extraEnv.size());
    if (end > start) settings.push_back(extraEnv.substr(start, end - start));
    start = end + 1;
  }
  const std::wstring program = WideFromUtf8(ZENTROVA_CLI_PATH);
  // Not const, because CreateProcessW may write into the command line buffer.
  std::wstring commandLine = Quoted(program);
  for (const std::string& a : args) commandLine += L" " + Quoted(WideFromUtf8(a));
  std::wstring environment = Environment(settings);

  const UniqueFile in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const UniqueFile out = Inheritable(WideFromUtf8(capture / "out"), GENERIC_WRITE, CREATE_ALWAYS);
  const UniqueFile err = Inheritable(WideFromUtf8(capture / "err"), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.Get();
  startup.hStdOutput = out.Get();
  startup.hStdError = err.Get();
  PROCESS_INFORMATION process{};
  RunResult r;
  // Wine now and then refuses a start with ERROR_INTERNAL_ERROR while its server is busy
  // with the previous child; the same start a moment later succeeds. Any other error is real.
  DWORD startError = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                       cwd.wstring().c_str(), &startup, &process)) {
      startError = ERROR_SUCCESS;
      break;
    }
    startError = GetLastError();
    if (startError != ERROR_INTERNAL_ERROR) break;
    // The pauses grow with each refusal: 200 ms, 400 ms, and so on up to 1000 ms.
    Sleep(200 * (attempt + 1));
  }
  if (startError != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot start " << ZENTROVA_CLI_PATH << ": error " << startError;
    return r;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.hProcess, &code)) r.status = static_cast<int>(code);
  // CreateProcessW hands over a thread handle too, and both must be closed by the caller.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  r.out = ReadBytes(capture / "out");
  r.err = ReadBytes(capture / "err");
  return r;
}

}  // namespace zentrova::cli::testing
