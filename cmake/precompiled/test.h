// The common precompiled headers and the test frameworks, for the test
// programs (cmake/LorvanPrecompiled.cmake).
#pragma once

#include "common.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
