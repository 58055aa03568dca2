#include "pictures/PictureLoading.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"

#include "pictures/Metafile.h"

QImage LoadJpegAsBitmap(const QString &fileName)
{
    const JpegInfo info = ReadJpegInfo(fileName);
    CheckDecodedPictureBudget(fileName, info.width, info.height);
    return DecodeJpeg(fileName, 1);
}

QSize MetafilePictureSize(const QString &fileName, int pixelsPerInch)
{
    // Our own checks first, so every picture kind refuses the same files the same way.
    // Only the head is read here, on the caller's thread (the GUI's when a picture is
    // loaded): the whole file is read and checked where it is drawn.
    const PictureFile file(fileName);
    QByteArray head(int(std::min(file.size(), kMetafileHeadBytes)), Qt::Uninitialized);
    qint64 got = 0;
    while (got < head.size()) {
        const ssize_t n = ::pread(file.fd(), head.data() + got, size_t(head.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    head.truncate(int(got));
    const QSize size = MetafileNaturalSizeOfHead(head, file.size(), fileName, pixelsPerInch);
    CheckPicturePixels(fileName, size.width(), size.height());
    return size;
}

QImage RenderMetafilePicture(const QString &fileName, const QSize &size)
{
    CheckPicturePixels(fileName, size.width(), size.height());
    CheckDecodedPictureBudget(fileName, size.width(), size.height());
    { PictureFile check(fileName); }
    QImage image = RenderMetafile(fileName, size);
    if (image.isNull())
        throw MivoraError(QStringLiteral("The picture file %1 cannot be loaded.").arg(fileName));
    return image;
}

QImage LoadMetafileAsBitmap(const QString &fileName, int pixelsPerInch)
{
    return RenderMetafilePicture(fileName, MetafilePictureSize(fileName, pixelsPerInch));
}
