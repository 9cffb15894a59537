#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

// A Format_RGB888 picture of pseudo-random bytes (the same for the same
// seed): every pixel differs from its neighbours, so a pixel out of place
// shows.
QImage noisePicture(QSize size, std::uint32_t seed);
