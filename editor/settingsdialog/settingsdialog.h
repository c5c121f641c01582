#pragma once

#include "editor/text/highlighters.h"

#include <QDialog>

class DocumentEditor;
class EditorServices;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// Tfrm_setfrm "Ustawienia programu:": inserted paths, typing aids, the
// preview host and the highlighters' colours. Colour edits show at once in
// every editor; OK stores the highlighters and puts the other settings into
// memory (the store writes those when the program ends).
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(EditorServices& services, QWidget* parent = nullptr);

    // The highlighter being edited (ComboBox1; HTML at first).
    Highlighter* activeHighlighter() const { return m_active; }
    // ComboBox1Change: "HTML", "PHP", "JS", "STYLE" or "XML".
    void chooseHighlighter(int comboIndex);
    // SynEdit1Click: selects the attribute of the token at the sample's caret.
    void selectAttributeAtCaret();

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPathsPage();
    QWidget* buildTypingPage();
    QWidget* buildPreviewPage();
    QWidget* buildColoursPage();
    void loadSample(const QString& name);
    void fillAttributeList();
    void showAttribute(int index);
    void foregroundChosen(int index);
    void backgroundChosen(int index);
    void styleClicked();

    EditorServices& m_services;
    Highlighters* m_highlighters;
    Highlighter* m_active = nullptr;
    // While an attribute is shown, the colour lists do not write it back.
    bool m_showing = false;

    QRadioButton* m_absolute;
    QRadioButton* m_relative;
    QRadioButton* m_copy;
    QLineEdit* m_resourceFolder;
    QCheckBox* m_unixSlashes;
    QCheckBox* m_closeTags;
    QCheckBox* m_closeQuotes;
    QCheckBox* m_proposals;
    QCheckBox* m_fromServer;
    QLineEdit* m_host;
    QComboBox* m_highlighterList;
    QComboBox* m_attributes;
    QComboBox* m_foreground;
    QComboBox* m_background;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strikeOut;
    DocumentEditor* m_sample;
};
