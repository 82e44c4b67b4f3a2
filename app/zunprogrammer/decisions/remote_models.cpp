#include "remote_models.h"

namespace zun::app {

std::optional<RemoteModel> FindRemoteModel(const QByteArray& imageStart)
{
    return RemoteModelOf(
        std::string_view(imageStart.constData(), static_cast<std::size_t>(imageStart.size())));
}

}  // namespace zun::app
