// Stronicowanie wyniku zapytania $query: $show_ile rekordów na stronê,
// ka¿dy rekord wed³ug wzoru $rowek, w którym ||rzad|pole|| oznacza
// wartoœæ pola. Numer strony przychodzi w adresie jako ?strona=N.
// Wartoœci przychodz¹ w kodowaniu strony (ustawionym przy po³¹czeniu).
// htmlspecialchars() nie zna ani CP1250, ani ISO-8859-2; ka¿dy zestaw
// jednobajtowy zamienia te same piêæ znaków i zostawia resztê bajtów.
$znaki_strony = mysqli_character_set_name($polaczenie) === "utf8mb4" ? "UTF-8" : "ISO-8859-1";
$strona = isset($_GET['strona']) ? intval($_GET['strona']) : 0;
if ($strona < 0) {
    $strona = 0;
}
$show_ile = max(1, intval($show_ile));
// Œrednik na koñcu zapytania stan¹³by przed LIMIT.
$query = rtrim($query, "; \t\r\n");
$blad = "";
$ile_rekordow = 0;
try {
    $wszystkie = mysqli_query($polaczenie, $query);
    if ($wszystkie instanceof mysqli_result) {
        $ile_rekordow = mysqli_num_rows($wszystkie);
        mysqli_free_result($wszystkie);
    }
} catch (mysqli_sql_exception $e) {
    $blad = $e->getMessage();
}
$ile_stron = max(1, (int)ceil($ile_rekordow / $show_ile));
if ($strona >= $ile_stron) {
    $strona = $ile_stron - 1;
}
$wynik = false;
if ($blad === "") {
    try {
        $wynik = mysqli_query($polaczenie, $query . " LIMIT " . ($strona * $show_ile) . ", " . $show_ile);
        if ($wynik === false) {
            $blad = mysqli_error($polaczenie);
        }
    } catch (mysqli_sql_exception $e) {
        $blad = $e->getMessage();
    }
}
if (!($wynik instanceof mysqli_result)) {
    echo "<P>B³¹d zapytania: " . htmlspecialchars($blad, ENT_QUOTES | ENT_SUBSTITUTE, $znaki_strony) . "</P>";
} else {
    while ($rzad = mysqli_fetch_assoc($wynik)) {
        $linia = $rowek;
        foreach ($rzad as $pole => $wartosc) {
            $linia = str_replace("||rzad|" . $pole . "||", htmlspecialchars((string)$wartosc, ENT_QUOTES | ENT_SUBSTITUTE, $znaki_strony), $linia);
        }
        echo $linia;
    }
    mysqli_free_result($wynik);
}
echo "<P>";
if ($strona > 0) {
    echo "<A HREF=\"" . htmlspecialchars($file_url, ENT_QUOTES | ENT_SUBSTITUTE, $znaki_strony) . "?strona=" . ($strona - 1) . "\">&lt;&lt; poprzednia</A> ";
}
echo "Strona " . ($strona + 1) . " z " . $ile_stron;
if ($strona + 1 < $ile_stron) {
    echo " <A HREF=\"" . htmlspecialchars($file_url, ENT_QUOTES | ENT_SUBSTITUTE, $znaki_strony) . "?strona=" . ($strona + 1) . "\">nastêpna &gt;&gt;</A>";
}
echo "</P>";
?>
