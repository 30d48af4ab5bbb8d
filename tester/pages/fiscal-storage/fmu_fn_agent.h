#pragma once
// TfmFNAgent ("Агент"): what a receipt says about a paying agent and its supplier: the agent
// sign, the agent data (phones, operation, transfer operator's name, address and INN), the
// supplier's phones, name and INN. They go to the driver as item-level tags (bound to the last
// item: the sign 1222, the containers 1223 and 1224, the INN 1226) or as document-level tags
// (the sign 1057, each tag on its own). The receipt page calls the item-level senders after an
// item, whatever the page's own choice.
//
// Every tag sent goes through Check: the first refused one ends the operation silently; tags
// sent stay sent and a container begun stays open in the driver.

#include "tester/pages.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fmuFNAgent {

// A text read as a delimited list with the comma as delimiter: blanks and control characters
// before an entry are skipped; a quoted entry runs to its closing quote (two quotes stand for
// one, the quotes are dropped; an unclosed one runs to the end); any other entry runs to the
// next comma, blank or control character. A comma starts the next entry, so two in a row give an
// empty one and a comma at the very end adds an empty one; blanks separate entries as commas do.
// An empty or blank text gives none.
QStringList splitDelimited(const QString& text);

} // namespace fmuFNAgent

class TfmFNAgent : public TPage {
    Q_OBJECT
public:
    explicit TfmFNAgent(QWidget* parent = nullptr);

    void btnFNSendAgentSignClick();
    void btnSendAgentDataClick();
    void btnSendSupplierINNClick();
    void btnSendSupplierDataClick();

    // The sign byte: bit N for each checked chkAgentN.
    uint8_t GetAgentSign() const;
    // One text tag (type 7) into the open composite (FNAddTag), resp. into the document
    // (FNSendTag), checked; the result is returned.
    // A phone list: one tag per entry of the list, each trimmed, in list order.
    void AddStrMultiTag(int32_t tag, const QString& value);
    void SendStrMultiTag(int32_t tag, const QString& value);

    void SendAgentSignPosition();
    void SendAgentSignDocument();
    void SendAgentDataPosition();
    void SendAgentDataDocument();
    void SendSupplierINN();
    void SendSupplierDataPosition();
    void SendSupplierDataDocument();

    // The supplier's INN, its button and the supplier's name only for item-level tags.
    void UpdateView();

    // The agent-data fields in table order: 1075, 1044, 1073, 1074, 1026, 1005, 1016.
    struct Field {
        int32_t tag;
        QLineEdit* edit;
        QCheckBox* use;
        bool phones;
    };
    const std::array<Field, 7>& AgentFields() const { return agentFields_; }

    std::array<QCheckBox*, 7> chkAgent{};
    QLineEdit* edt1075 = nullptr;
    QLineEdit* edt1044 = nullptr;
    QLineEdit* edt1073 = nullptr;
    QLineEdit* edt1074 = nullptr;
    QLineEdit* edt1026 = nullptr;
    QLineEdit* edt1005 = nullptr;
    QLineEdit* edt1016 = nullptr;
    QLineEdit* edt1171 = nullptr;
    QLineEdit* edt1225 = nullptr;
    QLineEdit* edtSupplierINN = nullptr;
    QCheckBox* chkUse1075 = nullptr;
    QCheckBox* chkUse1044 = nullptr;
    QCheckBox* chkUse1073 = nullptr;
    QCheckBox* chkUse1074 = nullptr;
    QCheckBox* chkUse1026 = nullptr;
    QCheckBox* chkUse1005 = nullptr;
    QCheckBox* chkUse1016 = nullptr;
    QCheckBox* chkUse1171 = nullptr;
    QCheckBox* chkUse1225 = nullptr;
    QCheckBox* chkUse1226 = nullptr;
    QRadioButton* rbTagsPosition = nullptr;
    QRadioButton* rbTagsDocument = nullptr;
    QPushButton* btnFNSendAgentSign = nullptr;
    QPushButton* btnSendAgentData = nullptr;
    QPushButton* btnSendSupplierINN = nullptr;
    QPushButton* btnSendSupplierData = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool positionTags() const;
    // Sends the composite begun under `tag` with the checked fields added, bound to the last item.
    void sendContainer(int32_t tag, const std::vector<Field>& fields);

    std::array<Field, 7> agentFields_{};
};
