#include "online/transfer/modWINInetURL.h"

#include "tests/support/ImportPatch.h"
#include "tests/support/text_output.h"

using modWINInetURL::CrackUrl;
using modWINInetURL::ErrorText;

TEST_CASE("an address is taken apart with nothing decoded") {
  const auto parts = CrackUrl(L"http://ann:sec@host.example:8080/a%20b/c.zip?theme1=x&y#z");
  REQUIRE(parts);
  CHECK(parts->host == L"host.example");
  CHECK(parts->user == L"ann");
  CHECK(parts->password == L"sec");
  CHECK(parts->path == L"/a%20b/c.zip");
  CHECK(parts->extraInfo == L"?theme1=x&y#z");
  CHECK(parts->scheme == 3);
  CHECK(parts->port == 8080);
  CHECK(parts->schemeName == L"http");
}

TEST_CASE("an FTP address has its own scheme and port") {
  const auto parts = CrackUrl(L"ftp://host/pub/a.zip");
  REQUIRE(parts);
  CHECK(parts->scheme == 1);
  CHECK(parts->port == 21);
  CHECK(parts->user == L"");
  CHECK(parts->path == L"/pub/a.zip");
}

TEST_CASE("a text that is no address is not taken apart") {
  CHECK_FALSE(CrackUrl(L""));
  CHECK_FALSE(CrackUrl(L"no address"));
}

TEST_CASE("an address with a part that is too long is not taken apart") {
  CHECK(CrackUrl(L"http://h/" + std::wstring(1000, L'x')));
  CHECK_FALSE(CrackUrl(L"http://h/" + std::wstring(1100, L'x')));
  CHECK_FALSE(CrackUrl(L"http://h/?" + std::wstring(1100, L'x')));
}

TEST_CASE("an address that the code page cannot hold is not taken apart") {
  CHECK_FALSE(CrackUrl(L"http://h/\u4E2D.zip"));
}

TEST_CASE("error texts are those of the system up to the first line break") {
  const std::wstring text = ErrorText(ERROR_ACCESS_DENIED);
  CHECK(text.size() > 5);
  CHECK(text.find(L'\n') == text.npos);
  CHECK(text.find(L'\r') == text.npos);
}

TEST_CASE("errors of the internet functions and bad arguments have no text") {
  CHECK(ErrorText(12001) == L"");
  CHECK(ErrorText(12029) == L"");
  CHECK(ErrorText(12171) == L"");
  CHECK(ErrorText(87) == L"");
}

namespace {

DWORD asked = 0;
DWORD room = 0;
DWORD WINAPI longText(DWORD, LPCVOID, DWORD code, DWORD, LPSTR buffer, DWORD size, va_list*) {
  asked = code;
  room = size;
  const std::string text(size - 1, 'x');
  lstrcpyA(buffer, text.c_str());
  return size - 1;
}

DWORD WINAPI successText(DWORD, LPCVOID, DWORD, DWORD, LPSTR buffer, DWORD, va_list*) {
  lstrcpyA(buffer, "The OPERATION completed successfully.\r\n");
  return static_cast<DWORD>(lstrlenA(buffer));
}

}  // namespace

TEST_CASE("the numbers beside those of the internet functions have the texts of the system") {
  const ImportPatch patch(nullptr, "KERNEL32.dll", "FormatMessageA", longText);
  for (const unsigned long code : {12000UL, 12172UL, 86UL, 88UL}) {
    CHECK_FALSE(ErrorText(code).empty());
    CHECK(asked == code);
  }
}

TEST_CASE("an error text is taken into 256 characters with its end") {
  const ImportPatch patch(nullptr, "KERNEL32.dll", "FormatMessageA", longText);
  CHECK(ErrorText(ERROR_ACCESS_DENIED) == std::wstring(255, L'x'));
  CHECK(room == 256);
}

TEST_CASE("the text of success is no error text") {
  const ImportPatch patch(nullptr, "KERNEL32.dll", "FormatMessageA", successText);
  CHECK(ErrorText(0) == L"");
}
