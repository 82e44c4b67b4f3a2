#include "test_windows.h"

namespace zun::test {

MainFormLike::MainFormLike()
{
    window.setObjectName(QStringLiteral("MainForm"));
    window.setWindowTitle(QStringLiteral("ZUN Programmer"));
    bUpdate.setObjectName(QStringLiteral("bUpdate"));
    cbCom.setObjectName(QStringLiteral("cbCom"));
    cbCom.addItems({QStringLiteral("USB"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                    QStringLiteral("COM3"), QStringLiteral("COM4")});
    lbVer.setObjectName(QStringLiteral("lbVer"));
    lbDescription.setObjectName(QStringLiteral("lbDescription"));
    lbDescription.setTextFormat(Qt::RichText);
    lbDescription.setText(QStringLiteral("1. Wybierz plik<br>"));
    edSrcFolder.setObjectName(QStringLiteral("edSrcFolder"));
    edSrcFolder.setText(QStringLiteral("/opt/zun"));
    GroupBox1.setObjectName(QStringLiteral("GroupBox1"));
    mOpenFile.setObjectName(QStringLiteral("mOpenFile"));
    mmFile.setObjectName(QStringLiteral("mmFile"));
    PageCom.setObjectName(QStringLiteral("PageCom"));
    TabSheet1.setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2.setObjectName(QStringLiteral("TabSheet2"));
    PageCom.addTab(&TabSheet1, QStringLiteral("Aktualizacja"));
    PageCom.addTab(&TabSheet2, QStringLiteral("Kompresja"));
    OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
}

}  // namespace zun::test
