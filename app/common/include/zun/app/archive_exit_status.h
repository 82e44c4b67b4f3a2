#pragma once

#include "zun/app/exit_status.h"

#include "zun/archive/archive_error.h"

namespace zun::exit_status {

// What a package error means to a script.
inline int ForArchiveError(const ArchiveError& error)
{
    switch (error.ErrorKind()) {
    case ArchiveError::Kind::CannotOpen:
        return kNoInput;
    case ArchiveError::Kind::CannotCreate:
        return kCannotCreate;
    case ArchiveError::Kind::DamagedPackage:
    case ArchiveError::Kind::BadName:
        return kDataError;
    }
    return kSoftware;
}

}  // namespace zun::exit_status
