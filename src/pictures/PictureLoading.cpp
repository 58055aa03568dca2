#include "pictures/PictureLoading.h"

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
    { PictureFile check(fileName); }
    const QSize size = MetafileNaturalSize(fileName, pixelsPerInch);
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
