#include "fake_batch_host.h"

#include <algorithm>

namespace zun::test {

void FakeBatchHost::ShowSrcFolder(const std::string& text)
{
    srcFolder = text;
    calls.push_back("edSrcFolder=" + text);
}

void FakeBatchHost::ShowFileName(const std::string& text)
{
    filename = text;
    calls.push_back("edFilename=" + text);
}

void FakeBatchHost::ShowDestFolder(const std::string& text)
{
    destFolder = text;
    calls.push_back("edDestFolder=" + text);
}

void FakeBatchHost::ShowResult(const std::string& name)
{
    calls.push_back("progress 0");
    status1 = name;
    calls.push_back("status1=" + name);
}

void FakeBatchHost::ArchiveStarted()
{
    busy = true;
    calls.push_back("cursor busy");
    status1.clear();
    calls.push_back("status1=");
    calls.push_back("progress 0");
}

void FakeBatchHost::ShowCompressingFile(const std::string& FileName)
{
    calls.push_back("compressing " + FileName);
}

void FakeBatchHost::ShowDecompressingFile(const std::string& FileName, bool& WriteFile)
{
    calls.push_back("decompressing " + FileName + (WriteFile ? "" : " (withheld)"));
}

void FakeBatchHost::ShowProgress(std::int32_t Position, std::int32_t Total)
{
    calls.push_back("progress " + std::to_string(Position) + "/" + std::to_string(Total));
}

void FakeBatchHost::ArchiveEnded()
{
    busy = false;
    calls.push_back("cursor normal");
}

batch::BatchRequests FakeBatchHost::Requests()
{
    batch::BatchRequests requests;
    requests.showMessage = [this](batch::MessageKind kind, const std::string& text) {
        calls.push_back(
            std::string(kind == batch::MessageKind::Information ? "box information: " : "box error: ")
            + text);
    };
    requests.requestClose = [this] { calls.push_back("close"); };
    requests.showCompressionMode = [this] { calls.push_back("compression mode"); };
    requests.showHelpWindow = [this] { calls.push_back("help window"); };
    return requests;
}

std::vector<std::string> FakeBatchHost::Shown() const
{
    std::vector<std::string> shown;
    for (const std::string& call : calls) {
        if (call.rfind("box ", 0) == 0 || call == "close" || call == "compression mode"
            || call == "help window")
            shown.push_back(call);
    }
    return shown;
}

int FakeBatchHost::CloseRequests() const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("close")));
}

}  // namespace zun::test
