#include <algorithm>

#include "common/handles.h"
#include "online/transfer/FileTransfer.h"
#include "online/transfer/UrlValidation.h"
#include "tests/online/LoopbackServer.h"
#include "tests/online/RealServers.h"
#include "tests/online/loopback.h"
#include "tests/online/transfer/DownloadFixture.h"
#include "tests/online/transfer/Internet.h"
#include "tests/support/text_output.h"

TEST_CASE("a theme and a template are downloaded and unpacked where they belong") {
  const RealServers servers;
  servers.folder().writeFile(L"t.zip", themeFile("blue"));
  servers.folder().writeFile(L"d.zip", page("a page"));
  Download download;
  CHECK(download.run(L"?theme1=" + servers.url(L"/t.zip") + L"&dwt1=" + servers.url(L"/d.zip")));
  CHECK(download.scratch.readFile(L"data\\Microsoft\\Themes\\blue\\x.inf") == "blue");
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "a page");
}

TEST_CASE("a run that installs a theme ends with the restart message") {
  const HttpServer server({{"/t.zip", HttpServer::ok(themeFile("blue"))}});
  Download download;
  CHECK(download.run(L"?theme1=" + server.url(L"/t.zip")));
  REQUIRE(download.view.failures.size() == 1);
  CHECK(download.view.failures[0].first ==
        L"One or more DWTs that were installed use FrontPage theme.\r\nYou must restart FrontPage "
        L"before you copy these DWTs to the web.");
  CHECK(download.view.failures[0].second == L"DWT Online");
}

TEST_CASE("a run without themes ends without a message") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.view.failures.empty());
}

TEST_CASE("captions labels and sizes are shown in their order") {
  const std::string theme = themeFile("blue");
  const std::string dwt = page("a page");
  const HttpServer server({{"/t.zip", HttpServer::ok(theme)}, {"/d.zip", HttpServer::ok(dwt)}});
  Download download;
  CHECK(download.run(L"?theme1=" + server.url(L"/t.zip") + L"&dwt1=" + server.url(L"/d.zip")));
  CHECK(download.view.captions == Texts{L"Validating URLs...", L"Downloading...",
                                        L"Downloading 1 of 2 files.", L"Downloading 2 of 2 files.",
                                        L"Installing...", L"Downloading..."});
  CHECK(download.view.currents == Texts{L"Current URL :", L"http://127.0.0.1/t.zip",
                                        L"http://127.0.0.1/d.zip", L"Current Download :",
                                        L"http://127.0.0.1/t.zip", L"http://127.0.0.1/d.zip"});
  CHECK(download.view.overallSizes ==
        Texts{std::to_wstring(theme.size() + dwt.size()) + L" bytes"});
  CHECK(download.view.currentSizes.back() ==
        std::to_wstring(dwt.size()) + L" bytes of " + std::to_wstring(dwt.size()) + L" bytes");
  CHECK(download.view.cancelDisabled);
}

TEST_CASE("the bar of the run is sized by items and addresses and then by files") {
  const HttpServer server(
      {{"/t.zip", HttpServer::ok(themeFile("blue"))}, {"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK(download.run(L"?theme1=" + server.url(L"/t.zip") + L"&dwt1=" + server.url(L"/d.zip")));
  CHECK(download.view.overallMaxima == std::vector<short>{3 * 1 + 2 * 2, 4});
  CHECK(download.view.overallMaximaBefore == download.view.overallMaxima);
  CHECK(download.view.overallValue == 4);
}

TEST_CASE("the log tells the steps of a download") {
  const std::string bytes = page("a page");
  const HttpServer server({{"/d.zip", HttpServer::ok(bytes)}});
  Download download;
  const std::wstring address = server.url(L"/d.zip");
  CHECK(download.run(L"?dwt1=" + address));
  Texts lines;
  for (const std::wstring& line : download.output.messages())
    lines.push_back(line.substr(std::min(line.size(), line.find_first_not_of(L' '))));
  CHECK(lines == Texts{L"ENTERING PROCEDURE : ExtractAndCanonicalizeUrl()",
                       L"EXITING PROCEDURE : ExtractAndCanonicalizeUrl()",
                       L"Loading the Progress Dialog.... ",
                       L"Opening a handle to the internet.... ",
                       L"Handle to the internet opened successfully.",
                       L"PERFORMING INITIALIZATION.",
                       L"ENTERING ValidateURLs().",
                       L"URL = " + address,
                       L"Locating file....",
                       L"File size = " + std::to_wstring(bytes.size()) + L" bytes",
                       L"EXITING GetTotalDownloadSize() successfully.",
                       L"Download proceedings for http://127.0.0.1/d.zip begins.",
                       L"Locating file...",
                       L"File sucessfully located.",
                       L"File opened for binary input.  File Name : d.zip",
                       L"Beginning to download the file d.zip",
                       L"File closed.",
                       L"Download completed successfully. ",
                       L"Begin process of unzipping the files...",
                       L"Unzipping file : " + download.staged(L"d.zip"),
                       L"Completed unzipping file : " + download.staged(L"d.zip"),
                       L"Process of unzipping the files completed."});
}

TEST_CASE("the server is told the agent by its fixed name") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(server.agent() == "Vessari Systems Pvt. Ltd");
}

TEST_CASE("staged archives stay after a successful run") {
  const std::string bytes = page("a page");
  const HttpServer server({{"/d.zip", HttpServer::ok(bytes)}});
  Download download;
  CHECK(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.stagedBytes(L"d.zip") == bytes);
}

TEST_CASE("a file of many reads arrives whole") {
  std::string noise;
  for (int i = 0; i < 40000; ++i) noise += static_cast<char>(i * 7919 >> 4);
  const std::string bytes = page(noise);
  const RealServers servers;
  servers.folder().writeFile(L"d.zip", bytes);
  Download download;
  CHECK(download.run(L"?dwt1=" + servers.url(L"/d.zip")));
  CHECK(download.stagedBytes(L"d.zip") == bytes);
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == noise);
}

TEST_CASE("a page address without files ends before the dialog") {
  Download download;
  CHECK_FALSE(download.run(L"?success=http://h/"));
  CHECK(download.output.has(
      L"Handled Error : There are no files to download. in procedure Form_Load of Form "
      L"frmDownloadProgress"));
}

TEST_CASE("a session that cannot be opened is a message with the system's text") {
  InternetPatch internet;
  internet.noSession(ERROR_ACCESS_DENIED);
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=http://h/d.zip"));
  CHECK(download.failures() == Texts{L"Could not open a connection to the internet. " +
                                     modWINInetURL::ErrorText(ERROR_ACCESS_DENIED)});
  CHECK(download.output.has(
      L"Handled Error : Could not open a connection to the internet. in procedure Form_Load of "
      L"Form frmDownloadProgress"));
}

TEST_CASE("a destination that cannot be made ends the run before anything is downloaded") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  download.scratch.writeFile(L"templates", "a file in the way");
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.failures().size() == 1);
  CHECK(download.output.has(L"Handled Error : " + download.request.destinationFolder +
                            L" could not be written. in procedure Form_Load of Form "
                            L"frmDownloadProgress"));
  CHECK(server.requests().empty());
}

TEST_CASE("a staging folder that cannot be made ends the run before anything is downloaded") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  download.scratch.writeFile(L"data\\Korvel Software", "a file in the way");
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.output.has(L"Handled Error : " + (download.scratch / L"data\\Korvel Software") +
                            L" could not be created. in procedure Form_Load of Form "
                            L"frmDownloadProgress"));
  CHECK(server.requests().empty());
}

TEST_CASE("a file that answers 404 ends the run with the address shown in the dialog") {
  const RealServers servers;
  const long before = handles::liveCount();
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + servers.url(L"/gone.zip")));
  REQUIRE(download.view.failures.size() == 1);
  CHECK(download.view.failures[0].first == notFound(L"http://127.0.0.1/gone.zip"));
  CHECK(download.view.failures[0].second == L"Validating URLs...");
  CHECK(download.output.has(L"Error 512 (" + notFound(L"http://127.0.0.1/gone.zip") +
                            L") in procedure GetTotalDownloadSize of Form frmDownloadProgress"));
  CHECK(handles::liveCount() == before);
}

TEST_CASE("a later file that answers 404 keeps the earlier one from being downloaded") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK_FALSE(
      download.run(L"?dwt1=" + server.url(L"/d.zip") + L"&dwt2=" + server.url(L"/gone.zip")));
  CHECK_FALSE(download.isStaged(L"d.zip"));
  CHECK(download.view.failures.size() == 1);
}

TEST_CASE("a server that refuses the connection ends the run with a message") {
  std::wstring address;
  {
    const HttpServer server({});
    address = server.url(L"/d.zip");
  }
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + address));
  CHECK(download.failures() == Texts{connectFailed});
  CHECK(download.view.failures[0].second == L"Quillet Viewer");
}

TEST_CASE("a file without a length is kept with size 0 and staged empty") {
  const HttpServer server(
      {{"/d.zip",
        HttpServer::raw("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + page("a page"))}});
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.output.has(L"File size could not be retrieved."));
  CHECK(download.output.has(L"Download completed successfully. "));
  CHECK(download.view.overallSizes == Texts{L"0 bytes"});
  REQUIRE(download.failures().size() == 1);
  CHECK(download.failures()[0].starts_with(L"Cannot unzip file: \" "));
}

TEST_CASE("a length that is no number counts as none") {
  const HttpServer server(
      {{"/d.zip", HttpServer::raw("HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nxyz")}});
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.output.has(L"File size could not be retrieved."));
}

TEST_CASE("a file whose body ends early is a failed read and its copy is deleted") {
  const HttpServer server({{"/d.zip", {HttpServer::head(5000) + std::string(1000, 'x')}}});
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.failures() == Texts{L"Unable to read the current file."});
  CHECK_FALSE(download.isStaged(L"d.zip"));
  CHECK(download.output.has(L"Entering DeleteRelatedFiles()"));
  CHECK(download.output.has(L"Exiting DeleteRelatedFiles()"));
  CHECK(download.output.has(
      L"Error 512 (Unable to read the current file.) in procedure Form_Activate of Form "
      L"frmDownloadProgress"));
}

TEST_CASE("a connection that is reset in the middle is a failed read") {
  const HttpServer server({{"/d.zip", {HttpServer::head(500000) + std::string(1000, 'x'), true}}});
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  // The system sees either the reset, and has a text for it, or the end of what had arrived before.
  REQUIRE(download.failures().size() == 1);
  CHECK(download.failures().front().starts_with(L"Unable to read the current file."));
  CHECK_FALSE(download.isStaged(L"d.zip"));
}

TEST_CASE("a body longer than announced does no harm") {
  const std::string bytes = page("a page");
  const HttpServer server({{"/d.zip", {HttpServer::head(bytes.size()) + bytes + "and more"}}});
  Download download;
  CHECK(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.stagedBytes(L"d.zip").starts_with(bytes));
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "a page");
}

TEST_CASE("a server error is taken for the file and fails to unpack") {
  const HttpServer server(
      {{"/d.zip", HttpServer::raw(
                      "HTTP/1.0 500 Oops\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops")}});
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  REQUIRE(download.failures().size() == 1);
  CHECK(download.failures()[0] ==
        L"Cannot unzip file: \" " + download.staged(L"d.zip") +
            L" \".\r\nIt does not appear to be a valid archive. If you downloaded this file, try "
            L"downloading the file again.");
  CHECK_FALSE(download.isStaged(L"d.zip"));
}

TEST_CASE("a redirect is followed") {
  const HttpServer server({{"/old.zip",
                            {"HTTP/1.0 302 Found\r\nLocation: /d.zip\r\n"
                             "Content-Length: 0\r\nConnection: close\r\n\r\n"}},
                           {"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK(download.run(L"?dwt1=" + server.url(L"/old.zip")));
  CHECK(download.isStaged(L"old.zip"));
}

TEST_CASE("an endless body ends when the user cancels and its copy is deleted") {
  const HttpServer server({{"/d.zip", {HttpServer::head(2000000000), false, true}}});
  Download download;
  download.view.cancelWhen = [&] { return download.view.currentSizes.size() > 20; };
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.view.failures.empty());
  CHECK_FALSE(download.isStaged(L"d.zip"));
  CHECK(download.cancelledIn(L"Form_Activate"));
}

TEST_CASE("a cancel during a read deletes only the current archive") {
  const HttpServer server({{"/a.zip", HttpServer::ok(page("first"))},
                           {"/b.zip", HttpServer::ok(page(std::string(5000, 'x')))}});
  Download download;
  download.view.cancelWhen = [&] {
    return download.view.caption() == L"Downloading 2 of 2 files." &&
           download.view.currentSizes.back().ends_with(L"KB") &&
           download.view.currentSizes.back().starts_with(L"510");
  };
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/a.zip") + L"&dwt2=" + server.url(L"/b.zip")));
  CHECK(download.isStaged(L"a.zip"));
  CHECK_FALSE(download.isStaged(L"b.zip"));
  CHECK_FALSE(download.scratch.exists(L"templates\\new\\page.dwt"));
  CHECK(download.cancelledIn(L"Form_Activate"));
  CHECK(download.view.failures.empty());
}

namespace {

// Cancels the same download at its first step, at its second one, and so on to its last.
void cancelEverywhere(const std::wstring& query, int fewest) {
  const int steps = [&] {
    Download whole;
    CHECK(whole.run(query));
    return whole.view.checks;
  }();
  CHECK(steps >= fewest);
  for (int step = 1; step <= steps; ++step) {
    CAPTURE(step);
    Download download;
    download.view.cancelWhen = [&] { return download.view.checks >= step; };
    CHECK_FALSE(download.run(query));
    CHECK(download.view.checks == step);
    CHECK(download.view.failures.empty());
    // The last one comes when the only file of the archive has been written.
    CHECK(download.scratch.exists(L"templates\\new\\page.dwt") == (step == steps));
    CHECK(
        (download.cancelledIn(L"GetTotalDownloadSize") || download.cancelledIn(L"Form_Activate")));
  }
}

}  // namespace

TEST_CASE("a cancel at any step or read ends the run there without a message") {
  const HttpServer server({{"/t.zip", HttpServer::ok(themeFile("blue"))},
                           {"/d.zip", HttpServer::ok(page(std::string(400, 'x')))}});
  cancelEverywhere(L"?theme1=" + server.url(L"/t.zip") + L"&dwt1=" + server.url(L"/d.zip"), 18);
}

TEST_CASE("a cancel at any step or read of an FTP download ends the run there") {
  const std::string bytes = page(std::string(400, 'x'));
  const RealServers servers;
  servers.folder().writeFile(L"public\\d.zip", bytes);
  InternetPatch internet;
  internet.ftpPort(servers.ftpPort());
  internet.ftpFileSize(static_cast<unsigned long>(bytes.size()));
  cancelEverywhere(L"?dwt1=ftp://127.0.0.1/d.zip", 13);
}

TEST_CASE("a cancel while the server is waited for in vain shows no failure") {
  InternetPatch internet;
  internet.ftpPort(1);
  Download download;
  download.view.cancelWhen = [&] {
    return download.output.has(L"Entering GetInternetConnectHandle()");
  };
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/d.zip"));
  CHECK(download.view.failures.empty());
  CHECK(download.cancelledIn(L"GetTotalDownloadSize"));
}

TEST_CASE("a staged file is overwritten when the user says so") {
  const std::string bytes = page("new");
  const HttpServer server({{"/d.zip", HttpServer::ok(bytes)}});
  Download download;
  download.stage(L"d.zip", page("a much longer old page than the new one"));
  CHECK(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.view.questions ==
        Texts{L"The specified file already exists. Do you wish to overwrite the existing file?"});
  CHECK(download.view.questionCaptions == Texts{L"Downloading 1 of 1 files."});
  CHECK(download.output.has(L"Destination file already exists."));
  CHECK(download.output.has(L"Destination file is to be overwritten..."));
  CHECK(download.stagedBytes(L"d.zip") == bytes);
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "new");
}

TEST_CASE("a staged file that is kept is not touched and still unpacked") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("new"))}});
  Download download;
  download.view.replaceStaged = false;
  const std::string old = page("old");
  download.stage(L"d.zip", old);
  CHECK(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.output.has(L"Destination file is not to be overwritten..."));
  CHECK_FALSE(download.output.has(L"File opened for binary input.  File Name : d.zip"));
  CHECK(download.stagedBytes(L"d.zip") == old);
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "old");
}

TEST_CASE("a staged file that cannot be replaced is a message") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("new"))}});
  Download download;
  download.stage(L"d.zip", "old");
  const handles::File held(CreateFileW(download.staged(L"d.zip").c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.failures() ==
        Texts{L"Invalid file path or the file cannot be written to the specified location"});
}

TEST_CASE("a folder in the place of the staged file is a message") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("new"))}});
  Download download;
  download.scratch.makeFolder(L"data\\Korvel Software\\d.zip");
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.failures() ==
        Texts{L"Invalid file path or the file cannot be written to the specified location"});
  CHECK(
      download.output.has(L"Error 75 (Path/File access error) in procedure Form_Activate of Form "
                          L"frmDownloadProgress"));
}

TEST_CASE("a staging folder that vanishes is a message") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("new"))}});
  Download download;
  download.view.cancelWhen = [&] {
    if (download.view.caption().starts_with(L"Downloading 1"))
      RemoveDirectoryW((download.scratch / L"data\\Korvel Software").c_str());
    return false;
  };
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/d.zip")));
  CHECK(download.failures() == Texts{L"The path could not be found."});
  CHECK(download.output.has(
      L"Error 76 (Path not found) in procedure Form_Activate of Form frmDownloadProgress"));
}

namespace {

BOOL WINAPI fullDisk(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

}  // namespace

TEST_CASE("a full disk is a message") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("new"))}});
  const long before = handles::liveCount();
  Download download;
  std::optional<ImportPatch> patch;
  download.view.cancelWhen = [&] {
    if (!patch && download.view.caption().starts_with(L"Downloading 1"))
      patch.emplace(nullptr, "KERNEL32.dll", "WriteFile", fullDisk);
    return false;
  };
  const bool completed = download.run(L"?dwt1=" + server.url(L"/d.zip"));
  patch.reset();
  CHECK_FALSE(completed);
  CHECK(download.failures() == Texts{L"Disk full"});
  CHECK(download.output.has(
      L"Error 61 (Disk full) in procedure Form_Activate of Form frmDownloadProgress"));
  CHECK(handles::liveCount() == before);
}

TEST_CASE("a failed template makes the run incomplete but the other archives are unpacked") {
  const HttpServer server(
      {{"/bad.zip", HttpServer::ok("no archive")}, {"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK_FALSE(
      download.run(L"?dwt1=" + server.url(L"/bad.zip") + L"&dwt2=" + server.url(L"/d.zip")));
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "a page");
  CHECK(download.failures().size() == 1);
}

TEST_CASE("a failed theme makes the run incomplete and shows no restart message") {
  const HttpServer server({{"/t.zip", HttpServer::ok("no archive")}});
  Download download;
  CHECK_FALSE(download.run(L"?theme1=" + server.url(L"/t.zip")));
  REQUIRE(download.failures().size() == 1);
  CHECK(download.failures()[0].starts_with(L"Cannot unzip file: \" "));
}

TEST_CASE("a machine-wide destination gets its themes for all users") {
  const HttpServer server({{"/t.zip", HttpServer::ok(themeFile("blue"))}});
  Download download;
  download.request.machineWide = true;
  CHECK(download.run(L"?theme1=" + server.url(L"/t.zip")));
  CHECK(download.scratch.readFile(L"shared\\Themes11\\blue\\x.inf") == "blue");
  CHECK_FALSE(download.scratch.exists(L"data\\Microsoft\\Themes\\blue"));
}

TEST_CASE("a shared themes folder that cannot be written leaves the themes to the user") {
  const HttpServer server({{"/t.zip", HttpServer::ok(themeFile("blue"))}});
  Download download;
  download.request.machineWide = true;
  RemoveDirectoryW((download.scratch / L"shared\\Themes11").c_str());
  CHECK(download.run(L"?theme1=" + server.url(L"/t.zip")));
  CHECK(download.scratch.readFile(L"data\\Microsoft\\Themes\\blue\\x.inf") == "blue");
  REQUIRE(download.failures().size() == 2);
  CHECK(download.failures()[0] == L"The path could not be found.");
}

TEST_CASE("without a themes folder a theme is not unpacked anywhere") {
  const HttpServer server({{"/t.zip", HttpServer::ok(themeFile("blue"))}});
  Download download;
  download.request.hostVersion = L"6.0.0.1";
  CHECK_FALSE(download.run(L"?theme1=" + server.url(L"/t.zip")));
  REQUIRE(download.view.failures.size() == 1);
  CHECK(download.view.failures[0].first ==
        L"The folder for themes could not be found. Without it there is no place to unpack a theme "
        L"to.");
  CHECK(download.output.has(
      L"The folder for themes could not be found. Without it there is no place to unpack a theme "
      L"to."));
}

TEST_CASE("an address with blanks is staged under a name with blanks") {
  const RealServers servers;
  servers.folder().writeFile(L"a b.zip", page("a page"));
  Download download;
  CHECK(download.run(L"?dwt1=" + servers.url(L"/a%20b.zip")));
  CHECK(download.isStaged(L"a b.zip"));
}

TEST_CASE("an address with user and password keeps them out of the label") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  const std::wstring address =
      L"http://ann:sec@127.0.0.1:" + std::to_wstring(server.port()) + L"/d.zip";
  CHECK(download.run(L"?dwt1=" + address));
  CHECK(download.view.currents[1] == L"http://127.0.0.1/d.zip");
}

TEST_CASE("an address with a query is not a file") {
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=http://127.0.0.1/d.zip?x"));
  CHECK(download.failures() == Texts{notFound(L"http://127.0.0.1/d.zip")});
}

TEST_CASE("an address whose file name begins with a point is not a file") {
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=http://127.0.0.1/.d.zip"));
  CHECK(download.failures() == Texts{notFound(L"http://127.0.0.1/.d.zip")});
  CHECK(download.view.failures[0].second == L"Validating URLs...");
}

TEST_CASE("an address that cannot be taken apart is refused by its scheme") {
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=nonsense"));
  CHECK(download.failures() ==
        Texts{L"Invalid URL. The URL scheme could not be recognized, or is not supported."});
  CHECK(download.output.has(
      L"Error 512 (Invalid URL. The URL scheme could not be recognized, or is not supported.) in "
      L"procedure GetTotalDownloadSize of Form frmDownloadProgress"));
}

TEST_CASE("an address of another scheme is refused") {
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=https://127.0.0.1/d.zip"));
  const std::wstring text = L"Internet protocol scheme specified is not valid or is not supported.";
  CHECK(download.failures() == Texts{text});
  CHECK(download.output.has(
      L"Error 512 (" + text +
      L" URL : https://127.0.0.1/d.zip) in procedure GetTotalDownloadSize of Form "
      L"frmDownloadProgress"));
}

TEST_CASE("a file name that no file can have ends the run with a message") {
  const HttpServer server({{"/a|b.zip", HttpServer::ok("x")}, {"/a%7Cb.zip", HttpServer::ok("x")}});
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=" + server.url(L"/a|b.zip")));
  CHECK(download.failures() ==
        Texts{L"The disk is not in the drive or the specified path does not exist."});
  CHECK(
      download.output.has(L"Error 52 (Bad file name or number) in procedure Form_Activate of Form "
                          L"frmDownloadProgress"));
}

TEST_CASE("a repeated part is downloaded once") {
  const HttpServer server({{"/d.zip", HttpServer::ok(page("a page"))}});
  Download download;
  CHECK(download.run(L"?dwt1=http://127.0.0.1:1/x.zip&dwt1=" + server.url(L"/d.zip")));
  CHECK(download.view.overallMaxima[0] == 3 * 1 + 2 * 2);
  CHECK(server.requests().size() == 2);
}

TEST_CASE("an FTP file is downloaded with the user of its address") {
  const std::string bytes = page("by ftp");
  const RealServers servers;
  servers.folder().writeFile(L"pub\\a b.zip", bytes);
  InternetPatch internet;
  internet.ftpPort(servers.ftpPort());
  internet.ftpFileSize(static_cast<unsigned long>(bytes.size()));
  Download download;
  CHECK(download.run(L"?dwt1=ftp://ann:sec@127.0.0.1/pub/a%20b.zip"));
  CHECK(download.stagedBytes(L"a b.zip") == bytes);
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "by ftp");
  CHECK(download.view.currents[1] == L"ftp://127.0.0.1/pub/a%20b.zip");
}

TEST_CASE("the log tells the steps of measuring an FTP file") {
  const std::string bytes = page("by ftp");
  const RealServers servers;
  servers.folder().writeFile(L"public\\a.zip", bytes);
  InternetPatch internet;
  internet.ftpPort(servers.ftpPort());
  internet.ftpFileSize(static_cast<unsigned long>(bytes.size()));
  Download download;
  CHECK(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  Texts lines;
  for (const std::wstring& line : download.output.messages()) lines.push_back(line);
  const auto start = std::find(lines.begin(), lines.end(), L"URL = ftp://127.0.0.1/a.zip");
  REQUIRE(lines.end() - start > 7);
  CHECK(Texts(start, start + 7) ==
        Texts{L"URL = ftp://127.0.0.1/a.zip", L"Locating FTP directory... ",
              L"Entering GetInternetConnectHandle()", L"Exiting GetInternetConnectHandle()",
              L"Opening an FTP Session handle for FTP Server named : 127.0.0.1",
              L"FTP Session handle opened successfully",
              L"File size = " + std::to_wstring(bytes.size()) + L" bytes"});
}

TEST_CASE("an FTP server that knows no such user ends the run with a message") {
  const RealServers servers;
  servers.folder().writeFile(L"a.zip", page("x"));
  InternetPatch internet;
  internet.ftpPort(servers.ftpPort());
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://ann:wrong@127.0.0.1/a.zip"));
  CHECK(download.failures() == Texts{connectFailed});
  CHECK(download.output.has(L"Could not create a valid FTP Session handle."));
}

TEST_CASE("an FTP server that nobody runs ends the run with a message") {
  unsigned short port = 0;
  closesocket(loopback::listen(port));
  InternetPatch internet;
  internet.ftpPort(port);
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  CHECK(download.failures() == Texts{connectFailed});
}

TEST_CASE("an FTP server that greets with a refusal ends the run with a message") {
  const FtpServer server("421 too many users");
  InternetPatch internet;
  internet.ftpPort(server.port());
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  CHECK(download.failures() == Texts{connectFailed});
}

TEST_CASE("an FTP connection that is reset in the middle is a failed read") {
  const FtpServer server("220 ready", std::string(1000, 'x'));
  InternetPatch internet;
  internet.ftpPort(server.port());
  internet.ftpFileSize(500000);
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  REQUIRE(download.failures().size() == 1);
  CHECK(download.failures().front().starts_with(L"Unable to read the current file."));
  CHECK_FALSE(download.isStaged(L"a.zip"));
}

TEST_CASE("an FTP file that is shorter than the server told is a failed read") {
  const RealServers servers;
  servers.folder().writeFile(L"public\\a.zip", page("x"));
  InternetPatch internet;
  internet.ftpPort(servers.ftpPort());
  internet.ftpFileSize(500000);
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  CHECK(download.failures() == Texts{L"Unable to read the current file."});
  CHECK_FALSE(download.isStaged(L"a.zip"));
}

TEST_CASE("a missing FTP file ends the run with a message") {
  const RealServers servers;
  InternetPatch internet;
  internet.ftpPort(servers.ftpPort());
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/gone.zip"));
  CHECK(download.failures() == Texts{notFound(L"ftp://127.0.0.1/gone.zip")});
}

TEST_CASE("through a proxy an FTP file is opened by its address") {
  const std::string bytes = page("by proxy");
  const RealServers servers;
  servers.folder().writeFile(L"pub\\a b.zip", bytes);
  InternetPatch internet;
  internet.accessType(3);
  internet.ftpFileSize(static_cast<unsigned long>(bytes.size()));
  Download download;
  const std::wstring host = L"127.0.0.1:" + std::to_wstring(servers.ftpPort());
  CHECK(download.run(L"?dwt1=ftp://ann:sec@" + host + L"/pub/a%20b.zip"));
  CHECK(download.output.has(L"Calling InternetOpenURL() to log on to the FTP server."));
  CHECK(download.output.has(L"File size = " + std::to_wstring(bytes.size()) + L" bytes"));
  CHECK(download.output.has(L"Connected to the FTP server."));
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "by proxy");
}

TEST_CASE("a proxy that answers by HTTP tells the size of an FTP file") {
  const std::string bytes = page("by proxy");
  const HttpServer server({{"/a.zip", HttpServer::ok(bytes)}});
  InternetPatch internet;
  internet.accessType(3);
  const std::wstring url = server.url(L"/a.zip");
  const std::string at(url.begin(), url.end());
  internet.openUrlAt("ftp://127.0.0.1/a.zip", at.c_str());
  Download download;
  CHECK(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  CHECK(download.output.has(L"File size = " + std::to_wstring(bytes.size()) + L" bytes"));
  CHECK(download.scratch.readFile(L"templates\\new\\page.dwt") == "by proxy");
}

TEST_CASE("through a proxy a file that answers 404 ends the run") {
  const HttpServer server({});
  InternetPatch internet;
  internet.accessType(3);
  const std::wstring url = server.url(L"/a.zip");
  const std::string at(url.begin(), url.end());
  internet.openUrlAt("ftp://127.0.0.1/a.zip", at.c_str());
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  CHECK(download.failures() == Texts{notFound(L"ftp://127.0.0.1/a.zip")});
}

TEST_CASE("through a proxy a file without any size ends the run") {
  const HttpServer server({{"/a.zip", HttpServer::raw("HTTP/1.0 200 OK\r\n\r\nxyz")}});
  InternetPatch internet;
  internet.accessType(3);
  internet.ftpFileSizeUnknown();
  const std::wstring url = server.url(L"/a.zip");
  const std::string at(url.begin(), url.end());
  internet.openUrlAt("ftp://127.0.0.1/a.zip", at.c_str());
  Download download;
  CHECK_FALSE(download.run(L"?dwt1=ftp://127.0.0.1/a.zip"));
  CHECK(download.failures() == Texts{L"Invalid URL or the URL scheme could not be recognized."});
}

TEST_CASE("with another way to the internet an FTP file is not measured") {
  const RealServers servers;
  servers.folder().writeFile(L"public\\a.zip", page("x"));
  InternetPatch internet;
  internet.accessType(0);
  Download download;
  const std::wstring host = L"127.0.0.1:" + std::to_wstring(servers.ftpPort());
  CHECK_FALSE(download.run(L"?dwt1=ftp://" + host + L"/a.zip"));
  CHECK(download.view.overallSizes == Texts{L"0 bytes"});
  CHECK(download.output.has(L"Download completed successfully. "));
}
