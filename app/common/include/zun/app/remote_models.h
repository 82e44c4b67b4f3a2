#pragma once

#include <optional>
#include <string_view>

namespace zun::app {

// The remote a memory image belongs to, recognised by the image's first six bytes.
struct RemoteModel {
    const char* signature;  // six bytes: "QX", a three-character code, one blank
    const char* name;  // shown under the picture; not translated
    int pictureIndex;  // 0 TV, 1 SAT, 2 DVD, 3 VCR, 4 TV v.2, 5 SAT v.2
};

inline constexpr int kSignatureLength = 6;
inline constexpr int kRemotePictureCount = 6;

// The model whose signature equals the first six bytes of 'imageStart' exactly (letter case and
// the trailing blank included); nothing for an unknown signature or fewer than six bytes.
std::optional<RemoteModel> RemoteModelOf(std::string_view imageStart);

}  // namespace zun::app
