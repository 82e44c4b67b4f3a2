#include "system_texts.h"

namespace zun::test {

std::string MissingFileReason()
{
    return "No such file or directory";
}

std::string MissingLibraryReason()
{
    return "cannot open shared object file";
}

}  // namespace zun::test
