// Prints the skin folder the loader reads and the size of its "title.bmp" ("none" when missing).
#include <HolterWidgets/VelmoraBmpManage.h>

#include <cstdio>

int main() {
    CVelmoraBmpManage loader;
    const QImage title = loader.GetBmp(QStringLiteral("title.bmp"));
    std::printf("%s\n", qPrintable(loader.GetBmpPath()));
    if (title.isNull())
        std::printf("none\n");
    else
        std::printf("%dx%d\n", title.width(), title.height());
    return 0;
}
