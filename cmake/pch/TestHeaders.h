// GoogleTest, which every test file includes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
