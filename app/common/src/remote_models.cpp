#include "zun/app/remote_models.h"

#include <array>

namespace zun::app {

namespace {

// Tried in this order; the first match wins. Two signatures name the first TV model.
constexpr std::array<RemoteModel, 7> kRemoteModels{{
    {"QXAT1 ", "ZUN TV", 0},
    {"QXZT1 ", "ZUN TV", 0},
    {"QXAT2 ", "ZUN TV v.2", 4},
    {"QXAS1 ", "ZUN SAT", 1},
    {"QXAS2 ", "ZUN SAT v.2", 5},
    {"QXAD1 ", "ZUN DVD", 2},
    {"QXAV1 ", "ZUN VCR", 3},
}};

}  // namespace

std::optional<RemoteModel> RemoteModelOf(std::string_view imageStart)
{
    if (imageStart.size() < static_cast<std::size_t>(kSignatureLength))
        return std::nullopt;
    const std::string_view signature = imageStart.substr(0, kSignatureLength);
    for (const RemoteModel& model : kRemoteModels) {
        if (signature == std::string_view(model.signature, kSignatureLength))
            return model;
    }
    return std::nullopt;
}

}  // namespace zun::app
