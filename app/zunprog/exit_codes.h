#pragma once

namespace zun::cli {

// 0-3 are the programming cycle's own result codes; the rest follow the BSD sysexits convention.
constexpr int kExitUsage = 64;
constexpr int kExitDataError = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitSoftware = 70;
constexpr int kExitCannotCreate = 73;
constexpr int kExitIoError = 74;

}  // namespace zun::cli
