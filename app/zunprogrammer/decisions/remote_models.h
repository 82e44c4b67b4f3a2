#pragma once

#include "zun/app/remote_models.h"

#include <QByteArray>

#include <optional>

namespace zun::app {

// The model whose signature equals the first six bytes exactly (letter case and the trailing
// blank included); nothing for an unknown signature or fewer than six bytes.
std::optional<RemoteModel> FindRemoteModel(const QByteArray& imageStart);

}  // namespace zun::app
