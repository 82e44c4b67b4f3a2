#include "terminal_messages.h"

#include <ostream>

#include "zun/archive/archive_error.h"

namespace zun::batch {

std::string TerminalText(const std::string& boxText)
{
    // The box's own line breaks stay; every other control character, such as those of a stored
    // name in an error text, is shown as \xNN.
    std::string lines;
    lines.reserve(boxText.size() + 1);
    for (std::size_t start = 0; start <= boxText.size();) {
        std::size_t end = boxText.find('\n', start);
        if (end == std::string::npos)
            end = boxText.size();
        const std::size_t lineEnd =
            end > start && boxText[end - 1] == '\r' && end < boxText.size() ? end - 1 : end;
        lines += ShownText(std::string_view(boxText).substr(start, lineEnd - start));
        lines += '\n';
        start = end + 1;
    }
    return lines;
}

void WriteToTerminal(std::ostream& out, std::ostream& err, MessageKind kind, const std::string& text)
{
    std::ostream& stream = kind == MessageKind::Information ? out : err;
    stream << TerminalText(text) << std::flush;
}

BatchRequests EchoedToTerminal(BatchRequests window, std::ostream& out, std::ostream& err)
{
    window.showMessage = [show = std::move(window.showMessage), &out, &err](MessageKind kind,
                                                                            const std::string& text) {
        WriteToTerminal(out, err, kind, text);
        if (show)
            show(kind, text);
    };
    return window;
}

BatchRequests TerminalRequests(std::ostream& out, std::ostream& err)
{
    BatchRequests requests;
    requests.showMessage = [&out, &err](MessageKind kind, const std::string& text) {
        WriteToTerminal(out, err, kind, text);
    };
    return requests;
}

}  // namespace zun::batch
