// The session's signals travel through an event loop, and no window is made: an application of
// Qt Core only, made when the tests run (listing them needs none).
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> application;
    if (!testing::GTEST_FLAG(list_tests)) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
