#pragma once

// Formulas the renderer must take: the LaTeX that the formula editor's 25
// templates write (filled with distinct slot contents, and empty with the
// placeholder box that chips show), and typical formulas authors type or
// paste. Shared by the tests, the benchmark, the fuzzer's seeds and the
// sheet that people look at.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace math_corpus {

struct TemplateForm {
    const char* kind;
    const char* pattern;  // #1, #2, #3 stand for the slots
    std::array<const char*, 3> samples;
};

// The catalogue's LaTeX forms, written out by hand.
inline const std::vector<TemplateForm>& templateForms() {
    static const std::vector<TemplateForm> forms = {
        {"fraction", R"(\frac{#1}{#2})", {"a+b", "c-d", nullptr}},
        {"superscript", R"(#1^{#2})", {"x", "2n", nullptr}},
        {"subscript", R"(#1_{#2})", {"a", "ij", nullptr}},
        {"superAndSub", R"(#1_{#2}^{#3})", {"x", "i", "2"}},
        {"sqrt", R"(\sqrt{#1})", {"x^2+1", nullptr, nullptr}},
        {"nthRoot", R"(\sqrt[#1]{#2})", {"3", "8y", nullptr}},
        {"sum", R"(\sum_{#1}^{#2} #3)", {"k=1", "n", "k^2"}},
        {"product", R"(\prod_{#1}^{#2} #3)", {"i=1", "m", "a_i"}},
        {"integral", R"(\int_{#1}^{#2} #3)", {"0", "1", R"(f(x)\,dx)"}},
        {"limit", R"(\lim_{#1 \to #2} #3)", {"x", "0", R"(\frac{\sin x}{x})"}},
        {"vector", R"(\vec{#1})", {"AB", nullptr, nullptr}},
        {"absolute", R"(\left|#1\right|)", {"x-1", nullptr, nullptr}},
        {"parentheses", R"(\left(#1\right))", {"a+b", nullptr, nullptr}},
        {"logarithm", R"(\log_{#1}\left(#2\right))", {"2", "x+1", nullptr}},
        {"naturalLog", R"(\ln\left(#1\right))", {"e^x", nullptr, nullptr}},
        {"trigonometry", R"(\operatorname{#1}\left(#2\right))", {"cos", R"(\theta)", nullptr}},
        {"derivative", R"(\frac{d}{d#1} #2)", {"x", "f(x)", nullptr}},
        {"partialDerivative", R"(\frac{\partial}{\partial #1} #2)", {"t", "u", nullptr}},
        {"binomial", R"(\binom{#1}{#2})", {"n", "k", nullptr}},
        {"norm", R"(\left\|#1\right\|)", {"v", nullptr, nullptr}},
        {"floor", R"(\left\lfloor #1 \right\rfloor)", {"x/2", nullptr, nullptr}},
        {"ceil", R"(\left\lceil #1 \right\rceil)", {"n", nullptr, nullptr}},
        {"matrix", R"(\begin{matrix} #1 & #2 \\ #3 & #4 \end{matrix})", {"a", "b", "c"}},
        {"cases", R"(\begin{cases} #1, & #2 \\ #3, & #4 \end{cases})", {"x", "x>0", "-x"}},
        {"align", R"(\begin{aligned} #1 &= #2 \\ #3 &= #4 \end{aligned})", {"f(x)", "x^2+1", "g(x)"}},
    };
    return forms;
}

// A template's LaTeX with its samples, or with every slot empty: the
// placeholder box that chips show, or the thin space that an empty slot
// writes. Grids take a fourth sample of their own.
inline QString templateLatex(const TemplateForm& form, bool filled, const QString& empty = QStringLiteral(R"(\square)")) {
    QString latex = QString::fromUtf8(form.pattern);
    const QString kind = QString::fromUtf8(form.kind);
    if (!filled && kind == QStringLiteral("trigonometry")) return QStringLiteral(R"(\sin\left(%1\right))").arg(empty);
    for (int slot = 0; slot < 4; ++slot) {
        const QString marker = QStringLiteral("#%1").arg(slot + 1);
        QString value = empty;
        if (filled) {
            if (slot < 3 && form.samples[slot]) {
                value = QString::fromUtf8(form.samples[slot]);
            } else if (slot == 3) {
                value = kind == QStringLiteral("align") ? QStringLiteral("2x") : kind == QStringLiteral("cases")
                                                                                     ? QStringLiteral(R"(x\le 0)")
                                                                                     : QStringLiteral("d");
            }
        }
        latex.replace(marker, value);
    }
    return latex;
}

inline QStringList templateFormulas() {
    QStringList formulas;
    for (const auto& form : templateForms()) {
        formulas << templateLatex(form, true) << templateLatex(form, false);
    }
    return formulas;
}

// The templates as an empty slot writes them ("\;"), which shows nothing to look at.
inline QStringList emptyTemplateFormulas() {
    QStringList formulas;
    for (const auto& form : templateForms()) formulas << templateLatex(form, false, QStringLiteral(R"(\;)"));
    return formulas;
}

// What authors write: the corpus the sheet and the benchmark use.
inline QStringList authorFormulas() {
    return {
        QStringLiteral(R"(x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a})"),
        QStringLiteral(R"(e^{i\pi} + 1 = 0)"),
        QStringLiteral(R"(\sum_{n=1}^{\infty} \frac{1}{n^2} = \frac{\pi^2}{6})"),
        QStringLiteral(R"(\int_{-\infty}^{+\infty} e^{-x^2}\,dx = \sqrt{\pi})"),
        QStringLiteral(R"(\oint_C \vec{E}\cdot d\vec{l} = -\frac{d\Phi_B}{dt})"),
        QStringLiteral(R"(\lim_{n\to\infty}\left(1+\frac{1}{n}\right)^{n} = e)"),
        QStringLiteral(R"(f'(x) = \lim_{h \to 0} \frac{f(x+h)-f(x)}{h})"),
        QStringLiteral(R"(f''(x) + \omega^2 f(x) = 0)"),
        QStringLiteral(R"(\sin^2\alpha + \cos^2\alpha = 1)"),
        QStringLiteral(R"(\tan\left(\frac{\pi}{4}+\theta\right)=\frac{1+\tan\theta}{1-\tan\theta})"),
        QStringLiteral(R"(A = \begin{pmatrix} a_{11} & a_{12} & a_{13} \\ a_{21} & a_{22} & a_{23} \\ a_{31} & a_{32} & a_{33} \end{pmatrix})"),
        QStringLiteral(R"(\det\begin{vmatrix} a & b \\ c & d \end{vmatrix} = ad - bc)"),
        QStringLiteral(R"(\begin{bmatrix} 1 & 0 \\ 0 & 1 \end{bmatrix}\begin{Bmatrix} x \\ y \end{Bmatrix})"),
        QStringLiteral(R"(f(x) = \begin{cases} x^2, & x \ge 0 \\ -x, & x < 0 \end{cases})"),
        QStringLiteral(R"(|x| = \begin{cases} x & \text{若 } x \geq 0 \\ -x & \text{否则} \end{cases})"),
        QStringLiteral(R"(\begin{aligned} (a+b)^2 &= a^2 + 2ab + b^2 \\ &\le 2(a^2+b^2) \end{aligned})"),
        QStringLiteral(R"(\begin{gathered} x + y = 1 \\ x - y = 3 \end{gathered})"),
        QStringLiteral(R"(\left[\begin{array}{cc|c} 1 & 2 & 3 \\ \hline 4 & 5 & 6 \end{array}\right])"),
        QStringLiteral(R"(\vec{F} = m\vec{a},\quad \hat{n},\ \bar{x},\ \tilde{y},\ \dot{q},\ \ddot{q})"),
        QStringLiteral(R"(\overrightarrow{AB} + \overrightarrow{BC} = \overrightarrow{AC},\ \widehat{ABC},\ \overline{z})"),
        QStringLiteral(R"(\overbrace{a+b+\cdots+z}^{26} \quad \underbrace{1+1+\cdots+1}_{n\text{ 个}})"),
        QStringLiteral(R"(\left( \frac{a}{b} \right) \left[ \frac{\frac{1}{2}}{3} \right] \left\{ \sum_{i=1}^{n} x_i \right\})"),
        QStringLiteral(R"(\left\langle \psi \middle| \phi \right\rangle \quad \left. \frac{df}{dx} \right|_{x=0})"),
        QStringLiteral(R"(\bigl( \Bigl( \biggl( \Biggl( x \Biggr) \biggr) \Bigr) \bigr))"),
        QStringLiteral(R"(\left\| \begin{matrix} 1 \\ 2 \\ 3 \\ 4 \end{matrix} \right\| \left\lfloor \frac{n}{2} \right\rfloor)"),
        QStringLiteral(R"(\text{面积 } S = \pi r^2 \text{，其中 } r \text{ 为半径})"),
        QStringLiteral(R"(v = \frac{s}{t} = \frac{100\,\mathrm{m}}{9.58\,\mathrm{s}} \approx 10.4\,\mathrm{m/s})"),
        QStringLiteral(R"({\color{red} a^2} + \textcolor{blue}{b^2} = \color{green} c^2)"),
        QStringLiteral(R"(\boxed{E = mc^2})"),
        QStringLiteral(R"(\mathrm{2H_2 + O_2} \xrightarrow{\text{点燃}} \mathrm{2H_2O})"),
        QStringLiteral(R"(\{ x \in \mathbb{R} \mid x > 0 \} \subseteq \mathbb{C},\ \mathcal{F},\ \mathbf{v},\ \boldsymbol{\alpha})"),
        QStringLiteral(R"(\forall \varepsilon > 0,\ \exists \delta > 0 : |x - a| < \delta \Rightarrow |f(x) - L| < \varepsilon)"),
        QStringLiteral(R"((a+b)^n = \sum_{k=0}^{n} \binom{n}{k} a^{n-k} b^k)"),
        QStringLiteral(R"(P(A \mid B) = \frac{P(B \mid A)\,P(A)}{P(B)})"),
        QStringLiteral(R"(\sqrt[3]{\sqrt{x} + \sqrt[4]{y}} \neq \sqrt{\frac{a}{b}})"),
        QStringLiteral(R"(a_n = a_1 + (n-1)d,\quad S_n = \frac{n(a_1 + a_n)}{2})"),
        QStringLiteral(R"(\frac{\partial^2 u}{\partial t^2} = c^2 \nabla^2 u)"),
        QStringLiteral(R"(\iint_D \left( \frac{\partial Q}{\partial x} - \frac{\partial P}{\partial y} \right) dx\,dy)"),
        QStringLiteral(R"(x_1, x_2, \ldots, x_n \quad 1 + 2 + \cdots + n = \frac{n(n+1)}{2})"),
        QStringLiteral(R"(\angle ABC = 90^\circ,\ \triangle ABC \cong \triangle DEF,\ AB \parallel CD,\ l \perp m)"),
        QStringLiteral(R"(\cfrac{1}{1 + \cfrac{1}{1 + \cfrac{1}{x}}})"),
        QStringLiteral(R"(y = \log_a x \Leftrightarrow a^y = x \quad (a > 0,\ a \neq 1))"),
        QStringLiteral(R"(\dfrac{1}{2} + \tfrac{1}{3},\ \frac{1}{2}^{\frac{1}{2}},\ x^{y^{z}},\ x_{i_{j}})"),
        QStringLiteral(R"(\overset{\text{def}}{=} \quad \underset{x \to 0}{\lim} \quad a \stackrel{?}{=} b \quad \not\in \quad \not\subset)"),
        QStringLiteral(R"(\max_{1 \le i \le n} |x_i| \quad \operatorname*{arg\,min}_{\theta} L(\theta))"),
        QStringLiteral(R"(\frac{1}{2}\left( x + \frac{1}{x} \right) \geq 1 \quad \square\ \blacksquare)"),
        QStringLiteral(R"(\text{当 } x \to 0 \text{ 时，} \frac{\sin x}{x} \to 1)"),
        QStringLiteral(R"(a \equiv b \pmod{n} \quad \gcd(a, b) = 1 \quad 7 \bmod 3 = 1)"),
        QStringLiteral(R"(x^2 - 5x + 6 = 0 \\ (x-2)(x-3) = 0 \\ x = 2 \text{ 或 } x = 3)"),
    };
}

// Malformed input: each must give an error, never a crash.
inline QStringList malformedFormulas() {
    return {
        QStringLiteral(R"(\frac{a}{b)"),   QStringLiteral(R"(x^)"),          QStringLiteral(R"(\right))"),
        QStringLiteral(R"(\left( x)"),     QStringLiteral(R"(\foo)"),        QStringLiteral(R"(\begin{matrix} a)"),
        QStringLiteral(R"(}{)"),           QStringLiteral(R"(x^2^3)"),       QStringLiteral(R"(\begin{nope}\end{nope})"),
        QStringLiteral(R"(a & b)"),        QStringLiteral(R"(\color{notacolor} x)"), QStringLiteral(R"(\hspace{3zz})"),
        QStringLiteral(R"(\href{x}{y})"),  QStringLiteral(R"(\def\x{1})"),   QStringLiteral(R"(\sqrt[3{x})"),
    };
}

}  // namespace math_corpus
