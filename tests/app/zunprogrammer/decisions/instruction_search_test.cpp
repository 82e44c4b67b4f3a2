// The instruction document's name and the search page's address.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "archive_test_support.h"
#include "instruction_document.h"
#include "search_address.h"

namespace zun::test {
namespace {

struct DocumentCase {
    std::string label;
    std::string fileName;
    std::string document;
};

void PrintTo(const DocumentCase& value, std::ostream* out)
{
    *out << value.label;
}

class InstructionDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(InstructionDocument, ReplacesOrAppendsExtension)
{
    EXPECT_EQ(app::InstructionDocumentName(GetParam().fileName), GetParam().document);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InstructionDocument,
    ::testing::Values(DocumentCase{"EachImageItsOwn", "/home/u/piloty/A_2.eep", "/home/u/piloty/A_2.pdf"},
                      DocumentCase{"NoExtension", "/home/u/piloty/A_2", "/home/u/piloty/A_2.pdf"},
                      DocumentCase{"DotInFolderOnly", "/home/u/v1.2/pilot", "/home/u/v1.2/pilot.pdf"},
                      DocumentCase{"DotInFolderAndName", "/home/u/v1.2/pilot.x.eep",
                                   "/home/u/v1.2/pilot.x.pdf"},
                      DocumentCase{"CapitalExtension", "/p/A.EEP", "/p/A.pdf"},
                      DocumentCase{"RelativeName", "A.eep", "A.pdf"}),
    LabelOf{});

TEST(InstructionDocumentMessage, NamesMissingDocument)
{
    // A_2.eep beside only A.pdf: the box names A_2.pdf, not the document that is there.
    TempFolder folder;
    WriteFile(folder / "A.pdf", "doc");
    WriteFile(folder / "A_2.eep", "image");
    const std::string document = app::InstructionDocumentName(folder / "A_2.eep");
    EXPECT_FALSE(Exists(document));
    EXPECT_EQ(app::MissingInstructionMessage(document),
              "Brak pliku instrukcji: " + folder.Path() + "/A_2.pdf");
}

const QString kDefault = app::SearchBaseAddress(QString());

TEST(SearchAddress, DefaultBaseEndsWithLanguageKey)
{
    EXPECT_TRUE(kDefault.endsWith(QLatin1String("index2.php?jezyk="))) << kDefault.toStdString();
    EXPECT_EQ(app::SearchBaseAddress(QStringLiteral("https://example.org/index2.php?jezyk=")),
              QStringLiteral("https://example.org/index2.php?jezyk="));
}

TEST(SearchAddress, EndsWithLanguageAbbreviation)
{
    EXPECT_TRUE(
        app::SearchAddress(kDefault, QStringLiteral("en")).endsWith(QLatin1String("index2.php?jezyk=en")));
    EXPECT_TRUE(
        app::SearchAddress(kDefault, QStringLiteral("de")).endsWith(QLatin1String("index2.php?jezyk=de")));
}

class SearchAddressAbbreviation : public ::testing::TestWithParam<const char*> {};

// Whatever a language file puts into Abbr stays the value of the one key jezyk.
TEST_P(SearchAddressAbbreviation, CannotChangePathOrQuery)
{
    const QString abbreviation = QString::fromUtf8(GetParam());
    const QString address = app::SearchAddress(kDefault, abbreviation);
    const QUrl url(address, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << address.toStdString();
    const QUrl base(kDefault);
    EXPECT_EQ(url.scheme(), base.scheme());
    EXPECT_EQ(url.host(), base.host());
    EXPECT_EQ(url.path(), QStringLiteral("/index2.php"));
    EXPECT_FALSE(url.hasFragment()) << address.toStdString();
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 1) << address.toStdString();
    EXPECT_EQ(items.front().first, QStringLiteral("jezyk"));
    EXPECT_EQ(items.front().second, abbreviation);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchAddressAbbreviation,
                         ::testing::Values("pl", "de&admin=1", "en#top", "../../etc/passwd", "x/y?z=1",
                                           "a b+c%20", "=", "żółw", ""));

}  // namespace
}  // namespace zun::test
