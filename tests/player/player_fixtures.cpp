/*
 * Builds test media by running the ffmpeg command-line tool on synthetic lavfi sources, returning
 * the output path or an empty string when ffmpeg fails. The two HLS builders create their
 * directory and write a VOD playlist with numbered segments beside it. The plain clip writes one
 * MP4 into a directory that must already exist. The red/blue pictures stack two 64x32 colour
 * sources into one 64x64 frame.
 */
#include "player_fixtures.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// Runs ffmpeg quietly with overwriting on and waits up to two minutes. A timeout, a failed start
// or a nonzero exit logs ffmpeg's stderr and returns false.
static bool runFfmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << "ffmpeg failed:" << p.readAllStandardError();
        return false;
    }
    return true;
}

QString PlayerFixtures::makeHls(const QString &dir, int seconds)
{
    // The directory is created first because ffmpeg does not create it for the playlist and
    // segment files.
    QDir().mkpath(dir);
    const QString playlist = dir + QStringLiteral("/index.m3u8");
    // At 10 fps a GOP of 20 frames puts a keyframe every 2 s, so each 4 s segment can start on
    // one. With a list size of 0 the playlist keeps every segment: 90 s gives 23 segments,
    // seg000.ts to seg022.ts.
    const bool ok = runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc=size=64x48:rate=10:duration=%1").arg(seconds),
                               QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                               QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("20"),
                               QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("4"),
                               QStringLiteral("-hls_list_size"), QStringLiteral("0"), QStringLiteral("-hls_playlist_type"),
                               QStringLiteral("vod"), QStringLiteral("-hls_segment_filename"),
                               dir + QStringLiteral("/seg%03d.ts"), playlist});
    return ok ? playlist : QString();
}

QString PlayerFixtures::makeTwoColourClip(const QString &dir)
{
    const QString out = dir + QStringLiteral("/two_colour.mp4");
    // Two 20 s colour sources at 10 fps are stacked by vstack, red on top, into a 64x64 yuv420p
    // picture.
    const bool ok = runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("color=c=red:s=64x32:r=10:d=20"), QStringLiteral("-f"),
                               QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=c=blue:s=64x32:r=10:d=20"),
                               QStringLiteral("-filter_complex"), QStringLiteral("[0][1]vstack"), QStringLiteral("-c:v"),
                               QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), out});
    return ok ? out : QString();
}

QString PlayerFixtures::makeTwoColourHls(const QString &dir, int seconds)
{
    QDir().mkpath(dir);
    const QString playlist = dir + QStringLiteral("/index.m3u8");
    // One duration string feeds both colour sources, so the stacked stream lasts `seconds`.
    const QString d = QString::number(seconds);
    const bool ok = runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("color=c=red:s=64x32:r=10:d=") + d, QStringLiteral("-f"),
                               QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=c=blue:s=64x32:r=10:d=") + d,
                               QStringLiteral("-filter_complex"), QStringLiteral("[0][1]vstack"), QStringLiteral("-c:v"),
                               QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("20"),
                               QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("4"),
                               QStringLiteral("-hls_list_size"), QStringLiteral("0"), QStringLiteral("-hls_playlist_type"),
                               QStringLiteral("vod"), QStringLiteral("-hls_segment_filename"),
                               dir + QStringLiteral("/seg%03d.ts"), playlist});
    return ok ? playlist : QString();
}
