// Files saved whole or not at all, never through a link, and the names new copies take.
#include "saved_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zun::files {
namespace {

// A file that cannot be opened and an empty one both give an empty array, so callers compare with
// content that is not empty.
QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SavedFile, ReplacesTheFileWholeOrLeavesItAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("memory.eep"));
    // The result holds a reason only on failure, so false means saved. The second save is far
    // shorter than the first, 3 bytes after 2048, so writing over the old content without cutting
    // it would leave a tail.
    ASSERT_FALSE(SaveFileAtomically(path, QByteArray(2048, '\x5A')));
    ASSERT_FALSE(SaveFileAtomically(path, QByteArray("new")));
    EXPECT_EQ(Content(path), QByteArray("new"));

    const std::optional<QString> failure =
        SaveFileAtomically(folder.filePath(QStringLiteral("missing/memory.eep")), "x");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("missing/memory.eep"))) << failure->toStdString();
    // Hidden files are listed too, so a temporary file left behind by any of the three saves would
    // show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("memory.eep")});
}

TEST(UnusedFileName, TakesTheFirstNumberNoEntryHas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir place(folder.path());
    for (const char* taken : {"a.eep", "a-2.eep", "v1.2.eep"}) {
        QFile file(place.filePath(QLatin1String(taken)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder takes a name just as a file does, hence d-2.eep below.
    ASSERT_TRUE(place.mkdir(QStringLiteral("d.eep")));
    // Numbering starts at 2 and goes before the last dot only. For a.eep both the name and a-2.eep
    // are taken, which gives a-3.eep; v1.2.eep becomes v1.2-2.eep; c.eep is free and comes back
    // unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"a.eep", "a-3.eep"}, {"c.eep", "c.eep"}, {"d.eep", "d-2.eep"}, {"v1.2.eep", "v1.2-2.eep"}};
    for (const auto& [name, unused] : rows) {
        EXPECT_EQ(UnusedFileName(folder.path(), QLatin1String(name)), place.filePath(QLatin1String(unused)))
            << name;
    }
}

#ifndef _WIN32
// A link planted under a file's name, leading nowhere or to another file: the save replaces the
// link and never writes where it leads; a new copy's name passes over it.
TEST(SavedFile, NeverWritesThroughALink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir place(folder.path());
    const QString elsewhere = place.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(place.mkdir(QStringLiteral("elsewhere")));
    const QString victim = elsewhere + QStringLiteral("/victim");
    {
        // The block closes the file, so "former" is on disk before any link leads to it.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("former");
    }
    struct Row {
        const char* name;
        QString leadsTo;
    };
    // The dangling link is the harder case: QFileInfo::exists follows links and reports false for
    // it, so a check by that alone would take the name for free.
    const Row rows[] = {{"dangling.eep", elsewhere + QStringLiteral("/nothing-yet")},
                        {"existing.eep", victim}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString link = place.filePath(QLatin1String(row.name));
        ASSERT_TRUE(QFile::link(row.leadsTo, link));
        EXPECT_EQ(UnusedFileName(folder.path(), QLatin1String(row.name)),
                  place.filePath(QFileInfo(link).completeBaseName() + QStringLiteral("-2.eep")));

        EXPECT_FALSE(SaveFileAtomically(link, "copy"));
        // The name now belongs to a plain file with the new bytes. The checks after the loop look
        // at the other end of both links.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Content(link), QByteArray("copy"));
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/nothing-yet")));
    EXPECT_EQ(Content(victim), QByteArray("former"));
}
#endif

}  // namespace
}  // namespace zun::files
