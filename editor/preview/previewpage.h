#pragma once

#include "editor/preview/previewcopies.h"
#include "editor/preview/previewfiles.h"
#include "editor/webview/webview.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

// What the preview needs of the main window and its current document.
class PreviewContext {
public:
    virtual ~PreviewContext() = default;
    virtual int documentCount() = 0;
    // The active document's number: its copies go when it closes.
    virtual int documentNumber() = 0;
    // The active tab's caption and hint: "[bez_nazwy]" and "" for a new one.
    virtual QString caption() = 0;
    virtual QString path() = 0;
    // SaveEditorTextTo: the editor's text in the document's code page. A
    // failed write sets `error`; a write the user declined leaves it empty.
    virtual bool writeText(const QString& path, QString* error) = 0;
    // SaveDocumentAs; false when cancelled or failed.
    virtual bool saveAs() = 0;
    virtual void showEditPage() = 0;
    virtual void setDocumentControls(bool enabled) = 0;
    // PreviewHost ("hostname").
    virtual QString host() = 0;
    // The fourth panel of the status bar.
    virtual void setStatus(const QString& text) = 0;
};

// The page tbs_preview "Przeglądanie": the address bar Panel4 and the
// browser WebBrowser1, showing a copy of the current document.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    PreviewPage(PreviewContext& context, QWidget* parent = nullptr);
    ~PreviewPage() override;

    // tbs_previewEnter and tbs_editEnter.
    void previewEntered();
    void editEntered();
    // PreviewDocument: writes the copies and opens them.
    void PreviewDocument();
    // Wdomylnejprzegldarce1Click.
    void previewInDefaultBrowser();
    // NavigatePreview: a URL or a local path.
    void NavigatePreview(const QString& address);
    // The copies made for that document go.
    void documentClosed(int number);
    // The copies are recorded in `folder`; those an ended kestrune left
    // there, still as it wrote them, go now.
    void recordCopiesIn(const QString& folder);

    // Tests: addresses are recorded instead of loaded.
    void setRecording(bool on) { m_recording = on; }
    QStringList recorded() const { return m_recorded; }
    // The browser, made (and the web engine loaded) on the first real
    // navigation.
    WebView* browser() const { return m_view.get(); }

signals:
    void navigating(const QUrl& url);

private:
    // Null when the engine cannot be loaded (the user is told).
    WebView* view();
    QString folder() const;
    bool untitled();
    // Writes a new copy of the current document into `where`; a failure is
    // told and gives nothing.
    std::optional<QString> writeCopy(PreviewCopies::Kind kind, const QString& where,
                                     const PreviewFiles::CopyName& name);

    PreviewContext& m_context;
    QLineEdit* m_address;
    QVBoxLayout* m_layout;
    std::unique_ptr<WebView> m_view;
    bool m_recording = false;
    QStringList m_recorded;
    PreviewCopies m_copies;
    bool m_recordErrorTold = false;
};
