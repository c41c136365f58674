#pragma once
#include <QString>

namespace funcaoCNPJCPF {

// Check digits of the first 11 (CPF) or 14 (CNPJ) characters. A shorter text or
// a non-digit among the weighted characters answers false.
bool validarCPF(const QString &cpf);
bool validarCNPJ(const QString &cnpj);

// "987.654.321-00" and "11.222.333/0001-81"; a text of another length is
// returned unchanged.
QString mascararCPF(const QString &cpf);
QString mascararCNPJ(const QString &cnpj);

} // namespace funcaoCNPJCPF
