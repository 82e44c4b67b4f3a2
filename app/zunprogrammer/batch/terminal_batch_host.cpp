#include "terminal_batch_host.h"

#include <ostream>

namespace zun::batch {

namespace {

void WriteMessage(std::ostream& out, std::ostream& err, MessageKind kind, const std::string& text)
{
    std::ostream& stream = kind == MessageKind::Information ? out : err;
    stream << TerminalText(text) << std::flush;
}

}  // namespace

std::string TerminalText(const std::string& boxText)
{
    std::string line;
    line.reserve(boxText.size() + 1);
    for (std::size_t i = 0; i < boxText.size(); ++i) {
        if (boxText[i] == '\r' && i + 1 < boxText.size() && boxText[i + 1] == '\n')
            continue;
        line += boxText[i];
    }
    line += '\n';
    return line;
}

void EchoingBatchHost::ShowMessage(MessageKind kind, const std::string& text)
{
    WriteMessage(out_, err_, kind, text);
    window_.ShowMessage(kind, text);
}

void EchoingBatchHost::ShowPackerMessage(const std::string& text)
{
    WriteMessage(out_, err_, MessageKind::Error, text);
    window_.ShowPackerMessage(text);
}

void TerminalBatchHost::ShowMessage(MessageKind kind, const std::string& text)
{
    WriteMessage(out_, err_, kind, text);
}

void TerminalBatchHost::ShowPackerMessage(const std::string& text)
{
    WriteMessage(out_, err_, MessageKind::Error, text);
}

}  // namespace zun::batch
