// Writes the sample folder the program opens when started without a folder:
// BMP and JPEG pictures of different sizes and shapes, drawn here, and a few
// files that are not pictures.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

struct Sample {
    // UTF-8 bytes, since one sample has a Japanese name; main() decodes them with fromUtf8. The
    // ending also decides the file format.
    const char* name;
    int width;
    int height;
    QColor from;
    QColor to;
    int quality;  // JPEG quality; ignored for BMP
};

// Places everything by fractions of the width and height, so the same code serves a 16 x 16
// picture and a 1600 x 1200 one.
QImage draw(const Sample& sample)
{
    QImage image(sample.width, sample.height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, sample.height);
    sky.setColorAt(0, sample.from);
    sky.setColorAt(1, sample.to);
    painter.fillRect(image.rect(), sky);

    // A sun and a few hills, so every picture is easy to tell apart.
    const int side = std::min(sample.width, sample.height);
    // The gradient reaches further (0.2 of the shorter side) than the disc drawn with it (0.15),
    // so the rim stops three quarters of the way to the orange.
    QRadialGradient sun(sample.width * 0.7, sample.height * 0.3, side * 0.2);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 180, 60));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(sample.width * 0.7, sample.height * 0.3), side * 0.15, side * 0.15);
    // Later hills stand further right and are lighter and flatter, drawn over the earlier ones.
    // Their tops lie at 0.70, 0.71 and 0.72 of the height; what falls below the picture is
    // clipped.
    for (int hill = 0; hill < 3; ++hill) {
        painter.setBrush(QColor(40 + hill * 30, 110 + hill * 35, 50 + hill * 10));
        painter.drawEllipse(QPointF(sample.width * (0.2 + hill * 0.35), sample.height * (1.05 - hill * 0.05)),
                            sample.width * 0.4, sample.height * (0.35 - hill * 0.06));
    }
    // Integer division gives 0 for sides under 60, such as the 16 pixel sample, so the width is
    // held at 1 or more. A 1200 pixel side gives 20.
    painter.setPen(QPen(QColor(20, 20, 20), std::max(1, side / 60)));
    painter.setBrush(Qt::NoBrush);
    // Qt draws a rectangle's right and bottom lines one pixel beyond its size, so it is shrunk by
    // one to keep them inside the picture.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// True only if the file opened and took the full byte count. An existing file is replaced.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // this lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QDir().mkpath(folder);

    const Sample samples[] = {
        {"sunrise.jpg", 640, 480, QColor(250, 170, 120), QColor(120, 140, 220), 85},
        {"tower.jpg", 300, 800, QColor(90, 150, 240), QColor(220, 230, 255), 80},
        {"square.bmp", 256, 256, QColor(40, 40, 120), QColor(200, 80, 160), 0},
        {"panorama.jpg", 1600, 400, QColor(255, 210, 150), QColor(90, 60, 140), 90},
        {"tiny.bmp", 16, 16, QColor(255, 0, 0), QColor(0, 0, 255), 0},
        {"large.jpg", 1600, 1200, QColor(130, 200, 255), QColor(240, 250, 255), 92},
        {"Evening.JPEG", 800, 600, QColor(60, 30, 90), QColor(250, 120, 60), 75},
        {"portrait.bmp", 240, 320, QColor(180, 230, 180), QColor(40, 90, 60), 0},
        {"夕焼け.jpg", 480, 360, QColor(255, 120, 80), QColor(80, 20, 60), 85},
        {"wide.bmp", 400, 100, QColor(230, 230, 120), QColor(90, 160, 90), 0},
        {"low-quality.jpg", 320, 240, QColor(200, 200, 200), QColor(40, 40, 40), 10},
        {"banner.Bmp", 120, 40, QColor(255, 255, 255), QColor(255, 200, 0), 0},
    };
    for (const Sample& sample : samples) {
        const QString name = QString::fromUtf8(sample.name);
        const QString path = folder + name;
        // Whatever does not end in "bmp", in any letter case, is written as JPEG: banner.Bmp
        // becomes a BMP and Evening.JPEG a JPEG. A new row with another ending would get JPEG data
        // too.
        const bool jpeg = !name.endsWith(QLatin1String("bmp"), Qt::CaseInsensitive);
        const bool ok = jpeg ? draw(sample).save(path, "JPG", sample.quality)
                             : draw(sample).convertToFormat(QImage::Format_RGB888).save(path, "BMP");
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The first failed write skips the rest and ends in exit code 1. The csv text repeats the name
    // and size of the sunrise.jpg row, so change them together.
    const bool texts = writeText(folder + QStringLiteral("readme.txt"),
                                 "Zelvora sample folder: pictures drawn by the build.\n")
        && writeText(folder + QStringLiteral("notes.html"), "<p>Not a picture.</p>\n")
        && writeText(folder + QStringLiteral("data.csv"), "name,width,height\nsunrise.jpg,640,480\n");
    return texts ? 0 : 1;
}
