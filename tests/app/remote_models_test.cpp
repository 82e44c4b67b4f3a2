// The remote models without Qt, as zunprog names an image's remote: the first six bytes of any
// image, its bytes taken as they are.
#include "zun/app/remote_models.h"

#include <gtest/gtest.h>

#include <string>

namespace zun::app {
namespace {

TEST(RemoteModelOf, TakesTheFirstSixBytesOfAnyImageExactly)
{
    struct Row {
        std::string start;
        const char* name;  // nullptr: not recognised
    };
    const Row rows[] = {
        {"QXAS2 ", "ZUN SAT v.2"},
        {std::string("QXZT1 \xFF\x00\x01", 9), "ZUN TV"},
        {std::string(2048, '\xFF'), nullptr},  // an erased memory
        {"QXAV1", nullptr},
        {"QXAv1 ", nullptr},
        {std::string("QXAD1\0", 6), nullptr},
        {std::string("\0QXAD1 ", 7), nullptr},
    };
    for (const Row& row : rows) {
        const auto model = RemoteModelOf(row.start);
        if (row.name == nullptr) {
            EXPECT_FALSE(model) << row.start.substr(0, 8);
            continue;
        }
        ASSERT_TRUE(model) << row.start;
        EXPECT_STREQ(model->name, row.name);
        EXPECT_EQ(std::string(model->signature), row.start.substr(0, kSignatureLength));
    }
}

}  // namespace
}  // namespace zun::app
