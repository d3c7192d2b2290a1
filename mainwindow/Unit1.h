#pragma once

#include "logic/start_folder.h"
#include "widgets/edit.h"
#include "widgets/form.h"
#include "widgets/memo.h"
#include "widgets/select_directory_dialog.h"
#include "widgets/status_bar.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the connections and bandwidth controls contribute to the command line ("-n 7", "").
extern std::string ParameterVerbindungen;
extern std::string ParameterBandbreite;

// The question of the end/abort button.
extern const std::string_view endConfirmationText;

// The window definition of the main window.
const widgets::FormDefinition& formtidyFetchDeskDefinition();

class TFormtidyFetchDesk : public widgets::Form {
  public:
    TFormtidyFetchDesk();
    // The names of the methods the window publishes for its definition's bindings.
    static std::vector<std::string_view> methodNames();

    widgets::Button& BitBtnStartDownload;
    widgets::Button& ButtonDialogPfadsuche;
    widgets::Button& ButtonAbbruch;
    widgets::Button& ButtonHomeDokumente;
    widgets::CheckBox& CheckBoxBandbreite;
    widgets::CheckBox& CheckBoxVerbindungen;
    widgets::Edit& EditBandbreite;
    widgets::Edit& EditVerbindungen;
    widgets::Edit& EditDownloadUrl;
    widgets::Edit& EditDownloadpfad;
    widgets::Edit& EditBefehl;
    widgets::Label& LabelBytesProSekunde;
    widgets::Label& LabelBandbreite;
    widgets::Label& LabelVerbindungen;
    widgets::Label& LabelBefehlGREP;
    widgets::Label& LabelDownloadUrl;
    widgets::Label& LabelDownloadpfad;
    widgets::Memo& MemoAnleitung;
    widgets::Panel& PanelComputer;
    widgets::SelectDirectoryDialog& SelectDirectoryDialog;
    widgets::StatusBar& StatusBar;

    void BitBtnStartDownloadClick(widgets::Object& Sender);
    void ButtonAbbruchClick(widgets::Object& Sender);
    void ButtonHomeDokumenteClick(widgets::Object& Sender);
    void ButtonDialogPfadsucheClick(widgets::Object& Sender);
    void CheckBoxVerbindungenChange(widgets::Object& Sender);
    void CheckBoxBandbreiteChange(widgets::Object& Sender);
    void EditBefehlChange(widgets::Object& Sender);
    void EditDownloadpfadChange(widgets::Object& Sender);
    void EditDownloadUrlChange(widgets::Object& Sender);
    void FormCreate(widgets::Object& Sender);
    // Recomposes the command field from the option texts and the address field.
    void Befehl(widgets::Object& Sender);

  protected:
    widgets::Handler method(std::string_view name) override;

  private:
    // What the window shows on the status line, then in a dialog.
    struct Refusal {
        std::string_view status;
        std::string_view message;
    };
    // A number option of the command line: its controls, its text on the command line, and
    // what the window says about it, in the option's handler and in the start checks.
    struct NumberOption {
        const widgets::CheckBox& checkBox;
        const widgets::Edit& field;
        std::string& option; // e.g. "-n 7"; empty while the check box is off
        std::string_view prefix;
        std::size_t longestText; // the longest field text taken, in bytes: an umlaut counts twice
        std::int64_t lowest, highest; // the values a start accepts, both included
        std::string_view changedText; // on the status line after the option changed
        std::string_view tooLongText; // on the status line and in an information dialog
        Refusal notNumber;            // a start refused: the field is not a whole number
        Refusal outOfRange;           // a start refused: the number is outside the range
    };

    void optionChanged(const NumberOption& number, widgets::Object& Sender);
    // The start checks, in their order.
    void changeProcessDirectoryToDownloadFolder();
    bool inputComplete();
    bool commandWhole();
    bool numberAccepted(const NumberOption& number);
    void runCommand(const std::string& commandLine);

    const NumberOption connections_;
    const NumberOption bandwidth_;
    const logic::StartFolder startFolder_; // where the program was started
};

extern TFormtidyFetchDesk* FormtidyFetchDesk;
