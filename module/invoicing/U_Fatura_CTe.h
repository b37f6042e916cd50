// The invoice list, the module's entry form.
#pragma once

#include <QWidget>

class QLabel;

class TF_Fatura_CTe : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Fatura_CTe(QWidget *owner = nullptr);

protected:
    void changeEvent(QEvent *e) override;

private:
    void retranslate();
    QLabel *m_info;
};

extern TF_Fatura_CTe *F_Fatura_CTe;
