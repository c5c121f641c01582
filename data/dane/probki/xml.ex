<?xml version="1.0" encoding="ISO-8859-2"?>
<!DOCTYPE katalog SYSTEM "katalog.dtd">
<!-- Komentarz w pliku XML -->
<katalog nazwa="Książki" wersja="2">
  <ksiazka id="k1" dostepna="tak">
    <tytul>Kurs HTML &amp; CSS</tytul>
    <autor>Jan Kowalski</autor>
    <cena waluta="PLN">39.90</cena>
  </ksiazka>
  <opis><![CDATA[Tekst <bez> przetwarzania]]></opis>
  <pusty/>
</katalog>
