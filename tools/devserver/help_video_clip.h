#pragma once

#include <QByteArray>
#include <QColor>

// A short MP4 clip made at start-up, so that the stand-in server's help
// topics have a video the client can really play without any media file in
// the repository: a few seconds of a colour sweep. Empty when the encoder
// is not available; the topic then offers no playable link.
[[nodiscard]] QByteArray makeHelpVideoClip(QColor from, QColor to);
