#include "app/Application.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ZelvoraApplication app(argc, argv);
    setUpApplication(app);
    return RUN_ALL_TESTS();
}
