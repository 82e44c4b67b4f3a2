#include "fake_batch_host.h"

#include <algorithm>

namespace zun::test {

void FakeBatchHost::SetSrcFolderText(const std::string& text)
{
    srcFolder = text;
    calls.push_back("edSrcFolder=" + text);
}

void FakeBatchHost::SetFilenameText(const std::string& text)
{
    filename = text;
    calls.push_back("edFilename=" + text);
}

void FakeBatchHost::SetDestFolderText(const std::string& text)
{
    destFolder = text;
    calls.push_back("edDestFolder=" + text);
}

void FakeBatchHost::SetBusyCursor(bool isBusy)
{
    busy = isBusy;
    calls.push_back(isBusy ? "cursor busy" : "cursor normal");
}

void FakeBatchHost::SetStatusPanel1Text(const std::string& text)
{
    status1 = text;
    calls.push_back("status1=" + text);
}

void FakeBatchHost::ResetProgressBar()
{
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

void FakeBatchHost::ShowMessage(batch::MessageKind kind, const std::string& text)
{
    calls.push_back(std::string(kind == batch::MessageKind::Information ? "box information: " : "box error: ")
                    + text);
}

void FakeBatchHost::ShowPackerMessage(const std::string& text)
{
    calls.push_back("packer: " + text);
}

void FakeBatchHost::RequestClose()
{
    calls.push_back("close");
}

void FakeBatchHost::ShowCompressionMode()
{
    calls.push_back("compression mode");
}

void FakeBatchHost::ShowHelpWindow()
{
    calls.push_back("help window");
}

std::vector<std::string> FakeBatchHost::Shown() const
{
    std::vector<std::string> shown;
    for (const std::string& call : calls) {
        if (call.rfind("box ", 0) == 0 || call.rfind("packer: ", 0) == 0 || call == "close"
            || call == "compression mode" || call == "help window")
            shown.push_back(call);
    }
    return shown;
}

int FakeBatchHost::CloseRequests() const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("close")));
}

}  // namespace zun::test
